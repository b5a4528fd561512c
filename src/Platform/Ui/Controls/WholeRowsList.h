#pragma once

#include <QObject>

class QTableView;

namespace Ui {

// The height of a table view that shows this many whole rows: its frame, its column headings,
// the rows at the list's row height and, where it scrolls sideways, its scroll bar.
int TableHeightShowingRows(const QTableView *table, int rows, bool withSidewaysBar);

// Keeps a short list of records (a page's scales, readers, cameras) exactly as high as whole
// rows: room for as many rows as it holds, never fewer than `least` (a second record shows
// whole as soon as it is made) nor more than `most`, beyond which the list scrolls a row at a
// time. A list that the layout gave any other height would show a record in half, which the
// user reads as a cut value; one row high, the second record would hide behind the first.
class WholeRowsList : public QObject {
    Q_OBJECT
public:
    static constexpr int LeastRows = 2;
    static constexpr int MostRows = 3;

    // Made a child of the table and gone with it.
    static void keep(QTableView *table, int least = LeastRows, int most = MostRows);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WholeRowsList(QTableView *table, int least, int most);
    void follow();

    QTableView *m_table;
    int m_least;
    int m_most;
};

} // namespace Ui
