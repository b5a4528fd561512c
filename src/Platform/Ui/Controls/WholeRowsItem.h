#pragma once

#include <QWidgetItem>

#include "Platform/Ui/Controls/WholeRowsList.h"

class QBoxLayout;
class QTableView;

namespace Ui {

// A layout's place for a list of records that takes the room its page leaves it (a reader's
// signal pins, a scale's status conditions): the list is laid out exactly as high as the whole
// rows that room holds, and the pixels short of one more row stay blank below it instead of
// showing a record in half, which the user reads as a cut value. The list never gets less room
// than for `least` rows, and scrolls a row at a time, so its top row is whole too. The list stays
// a child of the page, beside the buttons that work on it.
class WholeRowsItem : public QWidgetItem {
public:
    static void addTo(QBoxLayout *layout, QTableView *table, int least = WholeRowsList::LeastRows);
    // The same for a table already in the layout, in its place and with its stretch.
    static void replaceIn(QBoxLayout *layout, QTableView *table, int least);

    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    WholeRowsItem(QTableView *table, int least);
    QTableView *table() const;
    bool showsSidewaysBar() const;

    int m_least;
};

} // namespace Ui
