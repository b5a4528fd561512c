#pragma once

#include <QStringList>

class QAbstractItemView;
class QPoint;
namespace Ui {
class GridTableView;
}

// The texts a grid shows cut, as the user reads them: each header caption its column is too
// narrow for (as the header draws it, with its ellipsis) and each cell text of the rows shown
// that is wider than its column. None when every column fits what it shows.
QStringList CutTexts(const Ui::GridTableView *view);

// What a pointer resting over that point of the view's viewport brings up: the tooltip's text,
// empty when none shows (the tooltip of an earlier hover is let fade first).
QString HoverText(QAbstractItemView *view, const QPoint &at);
