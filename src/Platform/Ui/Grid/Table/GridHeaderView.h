#pragma once

#include <QHeaderView>

namespace Ui {

class GridTableView;

// The column header of a grid table view. It draws each caption itself: one too long for its
// column is cut at its end with an ellipsis (or, without the view's header ellipsis, simply at
// its end), never at both ends as a centred text clipped by the style would be, and the full
// caption shows as the tooltip of a cut one. A sorted column carries the mark of its order.
class GridHeaderView : public QHeaderView {
    Q_OBJECT
public:
    GridHeaderView(GridTableView *view, QWidget *parent);

    // The caption as drawn in a section of that width, and whether it had to be cut.
    QString shownText(int logicalIndex, int width, bool *cut = nullptr) const;
    // The least width of a section that shows its caption whole, with the section's margins
    // (and its sort mark, where it has one).
    int wholeCaptionWidth(int logicalIndex) const;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    bool viewportEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void initSectionOption(QStyleOptionHeader &option, const QRect &rect, int section) const;
    QRect textRect(const QStyleOptionHeader &option) const;

    GridTableView *m_view;
    int m_pressed = -1;
};

} // namespace Ui
