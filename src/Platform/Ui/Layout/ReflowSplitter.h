#pragma once

#include <QSplitter>

namespace Ui {

// Panes side by side where the width leaves each its least, one above another where it does not:
// on a page that scrolls up and down a narrow screen then scrolls the panes' content, never
// sideways. It asks the least width of one pane, so that the page around it is not widened.
class ReflowSplitter : public QSplitter {
    Q_OBJECT
public:
    explicit ReflowSplitter(QWidget *parent = nullptr);

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    // Side by side when the width leaves each pane its least, else one above another.
    void reflow(int width);
    // The least width of the panes side by side, with the handles between them.
    int sideBySideWidth() const;
    int widestPane() const;
};

} // namespace Ui
