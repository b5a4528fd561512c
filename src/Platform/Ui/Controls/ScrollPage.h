#pragma once

#include <QWidget>

namespace Ui {

// The page inside a resizable QScrollArea that scrolls only when its least height does not fit.
// A page whose layout wraps a label asks the area for its preferred height at its width, so
// the area scrolls as soon as the panes below (a message, a list) would rather be taller than
// the view, even on a screen with room for all of them at their least. This page asks only for
// its least height at the width; the room above that goes to its stretching panes.
class ScrollPage : public QWidget {
    Q_OBJECT
public:
    explicit ScrollPage(QWidget *parent = nullptr);

    int heightForWidth(int width) const override;
};

} // namespace Ui
