#pragma once

#include <QStringList>

namespace Ui {
class GridTableView;
}

// The texts a grid shows cut, as the user reads them: each header caption its column is too
// narrow for (as the header draws it, with its ellipsis) and each cell text of the rows shown
// that is wider than its column. None when every column fits what it shows.
QStringList CutTexts(const Ui::GridTableView *view);
