#pragma once

#include <QList>
#include <QObject>
#include <QWidget>

#include "Platform/Ui/Layout/LayoutControl.h"

namespace Ui {
class LayoutControl;
class LayoutGroup;
class LayoutSplitterItem;
}

// The retail counter on a page lower than the counter needs with its two lists one above the
// other (a 1024 x 600 monitor, where the sale's fields, the buttons and both lists asked nearly
// twice the page's height): the list of sales and the sale's lines stand side by side, the rows
// over each list going on in further lines as its half of the width asks, and the sale's fields
// above them (the customer's pages, the truck, the scale beside it) scroll in a box of their own
// as high as the page leaves, the customer's pages scrolling their own fields within it. Where
// the three are wider together than the page (a ship-to's long name), the scale stands above the
// truck beside the customer, its weight at the top of the box still. The scale's column is kept
// compact there (the gauge at its least, no captions or frames), so that the Loading/Unloading
// switch stands whole below the weight. The clerk has the live weight with the switch, the sale's
// buttons and both lists with their navigators in view as the page opens, nothing scrolled.
// The height the counter needs is the one measured while its lists stood one above the other at
// the page's width, so that the page does not go back and forth as it changes; a new width has
// it measured again; what the page holds changing (a longer name, a sale's line added) has the
// box fitted again. A layout whose lists are not in their group (one saved before the group
// existed, or customised) is left as it is, as is one being customised.
class TCounterOnALowPage : public QObject {
public:
    struct Groups {
        Ui::LayoutGroup *topRow;
        // The customer's pages in the top row: they scroll their fields, so that the row is
        // no higher than the truck and the scale beside them ask.
        Ui::LayoutGroup *pages;
        // The truck and the scale, in their group beside the customer's pages.
        Ui::LayoutGroup *truckAndScale;
        Ui::LayoutGroup *truck;
        Ui::LayoutGroup *scale;
        Ui::LayoutGroup *buttonRows;
        // The group of the two lists, with the splitter between them.
        Ui::LayoutGroup *lists;
        Ui::LayoutGroup *sales;
        Ui::LayoutGroup *lines;
        Ui::LayoutSplitterItem *splitter;
        // The rows over the lists (their totals, how the sale is paid, the line's price) that go
        // on in further lines beside each other.
        QList<Ui::LayoutGroup *> rowsThatWrap;
        // The scale's group and its operation's, which stand without their captions and frames
        // on a low page: the gauge, the Lock button and the switch's own word (Loading,
        // Unloading) say what they are, and the height so saved has the switch whole under the
        // live weight in the box and the sale's lines three rows in their list.
        QList<Ui::LayoutGroup *> framesLeftOut;
        // The live weight's gauge: on a low page no higher than its least, at the top of the
        // scale's group with the switch right below it, rather than as high as the truck's fields
        // beside it make the group.
        QWidget *liveWeight;
        // The scale's name (where the site has a choice of scales) and its Lock button: one above
        // the other as designed, side by side on a low page.
        Ui::LayoutGroup *scaleRow;
    };
    TCounterOnALowPage(Ui::LayoutControl *layout, Groups groups);

    // Whether the page is too low for the counter with its lists one above the other, and the
    // counter is to be arranged for it: asked once for each arrangement of the counter.
    bool low();
    // Sets the lists side by side and the sale's fields in their box, or back one above the
    // other, as low() answered; then fits the box to the page's room.
    void arrange(bool low);
    // Sets the lists one above the other again for good: the layout is kept as designed or
    // customised, not as a low page arranged it.
    void stop();

protected:
    // A change of what the page holds (a longer name, a line added) fits the box again.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool arrangeable() const;
    void setLow(bool low);
    void fit();
    void arrangeTruckAndScale();
    bool saleFieldsFitOneLine() const;
    void putFirst(Ui::LayoutGroup *group);
    void keepTheScaleCompact(bool low);
    void compactTheScale();
    void putTheScaleBack();
    void shareTheWidth();

    Ui::LayoutControl *m_layout;
    Groups m_groups;
    int m_stackedHeight = 0;
    int m_measuredWidth = 0;
    bool m_low = false;
    bool m_arranging = true;
    // The splitter's place while the lists stand one above the other (a height), put back when
    // they do again: beside each other its length is a width.
    int m_stackedSplitterPosition = 0;
    // How the groups left without their captions and frames on a low page stood before: so
    // again when the lists stand one above the other.
    struct Frame {
        Ui::LayoutGroup *group;
        bool captionVisible;
        bool showBorder;
    };
    QList<Frame> m_framesLeftOut;
    // The gauge's highest as designed, while a low page keeps it to its least.
    int m_liveWeightHighest = QWIDGETSIZE_MAX;
    // The scale's row as designed or customised, while a low page sets its items side by side.
    Ui::LayoutGroup::Direction m_scaleRowDirection = Ui::LayoutGroup::Direction::Vertical;
};
