#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

class QWidget;

namespace Ui {

// Where on a window, in screen coordinates, the user works or reads: its buttons, tabs and
// fields, the words of its labels where they are drawn (a wide label right-aligned holds its
// figure at one end only) and its status bar. Lists, grids and charts are not among them: they
// are the room a window beside it may take.
QList<QRect> WorkingPartsOn(const QWidget *window);

// The top left of a frame of that size, whole on the work area, that covers none of the parts
// and lies nearest to the place asked; none where every place covers one.
std::optional<QPoint> NearestClearPlace(QPoint asked, QSize frame, const QRect &work, const QList<QRect> &parts);

} // namespace Ui
