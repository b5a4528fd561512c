#pragma once

#include <QList>
#include <QSplitter>

class QBoxLayout;

namespace Ui {

class LayoutGroup;
class LayoutSplitterItem;

// How the layout control builds a group that splitters divide: the items between two splitters
// share a pane, and the panes sit in one splitter widget that runs the group's way. The panes
// after a splitter keep the splitter's position as their length; the first pane takes the rest.
class LayoutSplitterPanes : public QSplitter {
public:
    // A group's property: its panes, stacked on a page that scrolls, keep the height their
    // wrapped lines need (a screen whose rows wrap); others keep the splitter's own rule.
    static constexpr const char *KeepsWrappedHeights = "panesKeepWrappedHeights";

    // The group's shown splitters that have something shown on both sides, in order; none when
    // the group is not divided.
    static QList<LayoutSplitterItem *> dividing(const LayoutGroup *group);

    LayoutSplitterPanes(const LayoutGroup *group, const QList<LayoutSplitterItem *> &splitters, QWidget *parent);
    // Opens the next pane: `pane` becomes it, and the items go into the layout returned, which
    // runs the group's way.
    QBoxLayout *addPane(QWidget *&pane);
    // Once the panes are filled: the splitter widget wants the room its panes want.
    void finish();
    // Gives each pane after a splitter the splitter's position; the first one the rest.
    void applyPositions();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The user dragged a splitter: every splitter keeps the length its pane now has.
    void keepPositions();
    // A pane stacked in a column keeps the height its wrapped lines need at its width.
    void keepHeightForWidth(QWidget *pane);
    // Whether a scroll area around the panes reaches what is below the screen.
    bool onScrollingPage() const;

    QList<LayoutSplitterItem *> m_splitters;
    bool m_vertical;
    bool m_keepsWrappedHeights;
};

} // namespace Ui
