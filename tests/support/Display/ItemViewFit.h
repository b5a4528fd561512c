#pragma once

#include "support/Display/FitReport.h"

#include <QModelIndex>
#include <QString>

class QAbstractItemView;
class QTableView;
namespace Ui {
class GridColumn;
class PivotGrid;
class VerticalGrid;
}

namespace Fit {

// The lists as they read: the values of the rows in view each within its column, columns that
// share a list's width within it, a summary's first amounts in sight and an inspector's captions
// on one line where one line leaves its values room.
class ItemViewFit {
public:
    explicit ItemViewFit(FitReport &report) : m_report(report) {}

    // The values of a list's rows in view, each against its column's width: the row's text, its
    // picture or check box and the cell's margins, as the list's delegate measures them.
    void checkCells(const QAbstractItemView *view);
    // A list whose columns share its width (a day's totals) is read without scrolling sideways:
    // a column that runs past its right edge shows its figures cut ("15.7" of "15.75") until the
    // user scrolls, and one beyond it shows nothing. Where the window shows the list only in
    // part, its columns are to end within that part, or its sideways scroll bar to stand in it.
    void checkColumnsWithinSharedWidth(const QTableView *table);
    // A summary read by its amounts: one whose leading columns (the invoice, its date and name)
    // fill its width shows no amount until the user scrolls sideways past them.
    void checkPivotAmountsInSight(const Ui::PivotGrid *pivot);
    // An inspector's caption broken over lines where one line would leave its value three fifths
    // of the inspector's width: the captions took more room than they need (half the inspector)
    // and the value beside it less.
    void checkInspectorCaptions(const Ui::VerticalGrid *inspector, const QModelIndex &parent, int depth = 0);

private:
    static const Ui::GridColumn *gridColumnOf(const QTableView *table, int column);
    static bool shortensWhenNarrow(const QTableView *table, int column);
    static bool namesARecord(const QString &caption);
    static QString lastColumnCaption(const QTableView *table);
    bool roomForWholeIds() const;

    FitReport &m_report;
};

} // namespace Fit
