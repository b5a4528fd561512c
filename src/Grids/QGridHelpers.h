#pragma once

#include <QString>

// The sizing of lookup lists, which the lookup tables share with the grids.
#include "Helper/Ui/LookupColumnWidths.h"

class QObject;
class QWidget;
namespace Data {
class DataSource;
class Field;
} // namespace Data
namespace Ui {
class EditRepositoryItem;
class Grid;
class GridColumn;
class GridLayoutView;
class GridTableView;
struct EditProperties;
struct GridSummaryItem;
} // namespace Ui

// View and item helpers that every generated grid shares.

// Inside one batch update: no grouping, no columns, no default group or footer summaries, no footer.
void ClearGridView(Ui::GridTableView *view);
void ClearGridView(Ui::GridLayoutView *view);
// Find panel on demand with the extended syntax, filtering without the time of day, incremental
// search, multi-select, edit buttons for the focused record; a table view also groups by date,
// filters in the spreadsheet style, offers quick column customisation, selection check boxes and
// persistent multi-select, shows the group-by box and cuts header texts with an ellipsis.
void ApplyStandardViewOptions(Ui::GridTableView *view);
void ApplyStandardViewOptions(Ui::GridLayoutView *view);
// Ticked stores the integer 1, empty the integer 0; no third state; a click posts at once.
void SetCheckBoxProperties(Ui::EditProperties &properties);
void SetCheckBoxColumn(Ui::GridColumn *item);
void SetDateColumn(Ui::GridColumn *column);
void SetDateItem(Ui::GridColumn *item);
// Date and time; the column's filter button is switched off.
void SetDateTimeColumn(Ui::GridColumn *column);
void SetDateTimeItem(Ui::GridColumn *item);
// No editing, no focus, no edit buttons; the information style where no skin draws.
void SetColumnReadOnly(Ui::GridColumn *column);
void SetItemReadOnly(Ui::GridColumn *item);

// Grid utilities.

// Rebuilds the view's columns from the data source's dataset (the view's own data source when
// none is given), plain, as the ad-hoc result grids have them.
void CreateColumnsFromFields(Ui::GridTableView *view, Data::DataSource *dataSource = nullptr);
// Adds a footer summary of kind Sum (empty format) or Count (format "Count: 0") under the column,
// over the column's field (or the given field name when the column has none).
Ui::GridSummaryItem &AddFooterSumItem(Ui::GridTableView *view, Ui::GridColumn *column, const QString &fieldName);
Ui::GridSummaryItem &AddFooterCountItem(Ui::GridTableView *view, Ui::GridColumn *column, const QString &fieldName);
// Empties the views of every level: a table view also loses its summaries and its footer,
// a card view its items; layout views are left as they are.
void ClearGrid(Ui::Grid *grid);
// Best fit of a table, card or layout view; anything else (or nothing) is left alone.
void ApplyGridBestFit(QObject *view);
// A list whose rows come and go (trucks waiting, a terminal's transactions): its columns fit
// their captions and values now and again each time its rows are read anew, unless the site
// saved a layout of its own in the file (then its widths stay). A list whose columns were given
// widths of their own keeps those as their least, where it asks so, and widens a column only
// for a value or caption that needs more.
enum class GivenColumnWidths { Dropped, KeptAsTheLeast };
void KeepGridColumnsFitted(Ui::GridTableView *view, const QString &layoutFile, GivenColumnWidths given = GivenColumnWidths::Dropped);
// The data source a table, card or layout view is bound to; none for anything else.
Data::DataSource *GetGridViewDataSource(QObject *view);
// Whether deleting a row in a grid asks first: the connection's "ConfirmDelete" setting, on when
// there is no connection.
bool GridConfirmDeleteSetting();
// The view as a data controller bound to a database data source, else none.
Ui::GridTableView *GetDBDataController(Ui::GridTableView *view);

