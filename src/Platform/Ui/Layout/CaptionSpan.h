#pragma once

#include <QRect>

class QWidget;

namespace Ui {

// The part of a control or panel that the user reads as its caption, in the widget's own
// coordinates, which a view is to show whole or not at all: a group's title (and the check box
// of a group one can switch off), a tab bar's tabs, a list's column headings. Empty for a widget that shows no such caption.
QRect CaptionSpan(const QWidget *widget);

} // namespace Ui
