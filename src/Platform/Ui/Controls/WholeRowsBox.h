#pragma once

#include <QWidget>

#include "Platform/Ui/Controls/WholeRowsList.h"

class QTableView;

namespace Ui {

// Holds a list of records that takes the room its page leaves it (a reader's signal pins, a
// scale's status conditions) and shows the list exactly as high as the whole rows that room
// holds: the pixels short of one more row stay blank below the list instead of showing a
// record in half, which the user reads as a cut value. The list never gets less room than for
// `least` rows, and scrolls a row at a time, so its top row is whole too.
class WholeRowsBox : public QWidget {
    Q_OBJECT
public:
    // The box the table now stands in, to be laid out in the table's place.
    static WholeRowsBox *around(QTableView *table, int least = WholeRowsList::LeastRows);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    WholeRowsBox(QTableView *table, int least);
    bool showsSidewaysBar() const;
    void place();

    QTableView *m_table;
    int m_least;
};

} // namespace Ui
