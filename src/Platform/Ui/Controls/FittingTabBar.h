#pragma once

#include <QTabBar>
#include <QTabWidget>

class QStylePainter;

namespace Ui {

// A tab bar whose tabs give up some of the room beside their captions when the row is short of
// it, so that every caption shows whole without the bar's scroll arrows: a page beside an open
// navigation bar on a small screen keeps all its tabs in view. With room enough, or too little
// even then, the tabs are as the style draws them (in the second case the bar scrolls as any
// other). Tabs with icons or buttons keep the style's room.
class FittingTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit FittingTabBar(QWidget *parent = nullptr);

    // The pixels each tab now gives up beside its caption.
    int squeeze() const { return m_squeeze; }
    // Where the tab's caption is drawn.
    QRect captionRect(int index) const;

protected:
    QSize tabSizeHint(int index) const override;
    void tabInserted(int index) override;
    void tabRemoved(int index) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // The width the row of tabs may take: the tab widget's less its corner widgets, or, standing
    // alone, the bar's own.
    int room() const;
    // Works out the squeeze the room asks for; lays the tabs out again when it changes.
    void refit();
    // Whether the bar's tabs are of the kind that can give up room: side by side, captions only.
    bool canSqueeze() const;
    void drawSqueezedTab(QStylePainter &painter, int index) const;

    int m_squeeze = 0;
    bool m_refitting = false;
};

// A tab widget whose bar is a FittingTabBar.
class FittingTabWidget : public QTabWidget {
    Q_OBJECT
public:
    explicit FittingTabWidget(QWidget *parent = nullptr);
};

} // namespace Ui
