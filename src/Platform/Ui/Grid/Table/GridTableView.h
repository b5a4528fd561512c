#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ui/Grid/GridColumn.h"
#include "Platform/Ui/Grid/Table/GridIconSetRule.h"

class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;

namespace Data {
class Dataset;
class DatasetModel;
class Field;
} // namespace Data

namespace Sys {
class IniFile;
}

namespace Ui {

class DBNavigator;
class GridFilterRow;
class GridFooter;
class GridFrozenColumns;
class GridGroupingModel;
class GridRowCheckBoxes;

enum class GridFindPanelDisplayMode { Never, Manual, Always };
enum class GridFilterBoxVisible { Never, NonEmpty, Always };
enum class GridLines { None, Horizontal, Vertical, Both };

// One condition of a view's filter: the field's value equals one of the values (a column's
// filter drop-down) or, with `contains`, its display text holds the first value without regard
// to case (the filter row).
struct GridFilterCondition {
    QString fieldName;
    QStringList values;
    bool contains = false;
    bool operator==(const GridFilterCondition &other) const = default;
};

struct GridTableViewOptions {
    // Behaviour
    bool incrementalSearch = false;
    bool immediateEditor = true;
    bool focusFirstCellOnNewRecord = false;
    // Data
    bool appending = false;
    bool deleting = true;
    bool editing = true;
    // Selection
    bool multiSelect = false;
    bool persistentMultiSelect = false;
    bool checkBoxesOnRows = false; // selection check boxes on data rows, group rows and the header
    // View
    bool groupByBox = false;
    bool headerEllipsis = false;
    GridLines gridLines = GridLines::Both;
    bool hideGroupedColumns = false;
    bool columnAutoWidth = false; // the columns share the view's width
    // With columnAutoWidth: the view asks a layout for the room of its columns' best fit (its
    // width hint), and is squeezed below their contents, its columns then scrolling, only where
    // there is no more room: a long value never widens the screen it stands on.
    bool columnAutoWidthKeepsContents = false;
    bool editButtonsForFocusedRecord = false;
    // Customize
    bool quickCustomization = false;
    bool columnExpressionEditing = false;
    // Dates
    bool filterIgnoresTime = false;
    bool groupByDate = false;
    bool spreadsheetFilterPopup = false;
    // Find panel
    bool findPanelExtendedSyntax = false;
};

// The table view of a grid: the rows of a data source's dataset under columns bound by field
// name, which the view sorts, groups, filters and sums in memory (out of grid mode), with a
// group-by box, a find panel, a filter box and filter row, a footer row of summaries and a
// record navigator. The dataset is left as it is: the view's order is its own.
class GridTableView : public QWidget {
    Q_OBJECT
public:
    explicit GridTableView(QWidget *parent = nullptr);
    ~GridTableView() override;
    QSize sizeHint() const override;
    // The table is never lower than its header and this many whole rows, with room reserved for
    // the horizontal scroll bar (wider columns may come): a list that is read row by row shows
    // that many rows wherever it is laid out. Asked once its columns are made.
    void setLeastRowsInView(int rows);
    // The view's least height with its table showing that many whole rows (as above) and its
    // other parts (the navigator, the group-by box) at their least.
    int leastHeightShowingRows(int rows) const;
    // The view asks for the height of its header and this many whole rows (its size hint) and
    // keeps it as its least: laid out with fields above it on a low page, it gives up its room
    // down to these rows before the fields give up any, and takes what room is left over. 0
    // asks for the table's usual height.
    void setRowsAskedInView(int rows);

    // Columns, in the order they were created (the visual order is a layout matter).
    GridColumn *createColumn();
    const QList<GridColumn *> &columns() const { return m_columns; }
    int columnCount() const { return int(m_columns.size()); }
    GridColumn *column(int index) const { return m_columns.value(index); }
    GridColumn *findColumnByName(const QString &name) const;
    GridColumn *findColumnByFieldName(const QString &fieldName) const;
    void removeColumn(GridColumn *column);
    void clearColumns();
    // The visual position of a column among all columns (hidden ones included).
    int columnVisualIndex(const GridColumn *column) const;
    int firstVisibleColumn() const; // the column shown leftmost, -1 when none shows
    void moveColumn(GridColumn *column, int visualIndex);
    // Tells the view that settings of columns changed (captions, visibility, widths, editors).
    void columnsChanged();
    // Reads the fields' labels again when one changed since the columns last took them.
    void captionsChanged();

    // Batch update: the view lays out and repaints once when the outermost update ends.
    void beginUpdate();
    void endUpdate();
    bool updating() const { return m_updateCount > 0; }

    // Data
    Data::DataSource *dataSource() const { return m_source; }
    void setDataSource(Data::DataSource *source);
    Data::Dataset *dataSet() const;
    Data::Field *fieldOf(const GridColumn *column) const;
    // In grid mode the view shows the dataset's rows as they come, without its own order,
    // grouping or filter.
    bool gridMode() const { return m_gridMode; }
    // The fields (";"-separated) that identify a row of the view's data.
    QString keyFieldNames;
    void setGridMode(bool on);

    // Sorting and grouping
    void setSortOrder(GridColumn *column, GridSortOrder order);
    QList<GridColumn *> sortedColumns() const;   // in sort order
    void clearSorting();
    void setGroupIndex(GridColumn *column, int groupIndex); // -1 ungroups
    QList<GridColumn *> groupedColumns() const;  // outermost first
    int groupedColumnCount() const { return int(groupedColumns().size()); }
    void clearGrouping();
    void expandAll();
    void collapseAll();
    // How a group row of a level is drawn (level 0 is the outermost grouping).
    std::function<void(int level, RowStyle &style, QFont &font)> onGetGroupStyle;

    // Filter
    const QList<GridFilterCondition> &filterConditions() const { return m_filter; }
    void setFilterConditions(const QList<GridFilterCondition> &conditions);
    void clearFilter() { setFilterConditions({}); }
    bool filterActive() const { return !m_filter.isEmpty(); }
    QString filterText() const; // as the filter box shows it
    GridFilterBoxVisible filterBoxVisible() const { return m_filterBoxVisible; }
    void setFilterBoxVisible(GridFilterBoxVisible visible);
    bool filterRowVisible() const { return m_filterRowVisible; }
    void setFilterRowVisible(bool visible);
    bool filterRowOperatorCustomization = false;

    // Find panel
    GridFindPanelDisplayMode findPanelDisplayMode() const { return m_findMode; }
    void setFindPanelDisplayMode(GridFindPanelDisplayMode mode);
    bool isFindPanelVisible() const;
    void showFindPanel();
    void hideFindPanel();
    // The close button (✕) beside the search field; hidden unless asked for: a grid frame shows
    // and hides its panel with its own checked action.
    void setFindPanelCloseButton(bool shown);
    QString findText() const { return m_findText; }
    void setFindText(const QString &text);

    // While withheld the view shows none of its rows, its table and navigator are greyed and take no typing: its rows
    // are the details of a record the user cannot see in the list beside it (a sale the sales'
    // search hides). Its columns, order and find text stay as they were.
    void setRowsWithheld(bool withheld);
    bool rowsWithheld() const { return m_rowsWithheld; }

    // Summaries
    bool footerVisible() const { return m_footerVisible; }
    void setFooterVisible(bool visible);
    QList<GridSummaryItem> footerSummaryItems;
    QList<GridSummaryItem> defaultGroupSummaryItems;
    GridSummaryItem &addFooterSummaryItem();
    // The footer's text under a column, as shown (summaries of the rows that pass the filter).
    QString footerText(const GridColumn *column) const;
    // Tells the view that summary kinds, formats or items changed.
    void summariesChanged();

    GridTableViewOptions options;
    void optionsChanged();

    // Conditional formatting: icon sets drawn beside the cells of their columns.
    GridIconSetRule &addIconSetRule(GridColumn *column);
    void clearConditionalFormatting();
    int iconSetRuleCount() const { return int(m_iconSetRules.size()); }
    GridIconSetRule *iconSetRule(int index) const;
    // The rule that draws on the column; none when no rule does.
    const GridIconSetRule *iconSetRuleOf(const GridColumn *column) const;
    void removeIconSetRule(int index);
    // Redraws the cells after a caller changed a rule's stops or preset.
    void iconSetRulesChanged();

    // Rows as the view shows them: data rows and group rows (expanded groups only).
    int visibleRowCount() const;
    bool isGroupRow(int row) const;
    int groupLevelOf(int row) const;
    bool isGroupExpanded(int row) const;
    void setGroupExpanded(int row, bool expanded);
    // The dataset row (0-based, as the dataset orders it) of a data row of the view; -1 for a group row.
    int recordIndexOf(int row) const;
    int rowOfRecord(int recordIndex) const; // -1 when the record is filtered out or collapsed
    QString displayText(int row, const GridColumn *column) const;
    int filteredRecordCount() const; // dataset rows that pass the filter and the find text
    // Whether a dataset row passes the filter and the find text (shown, or in a closed group).
    bool passes(int recordIndex) const;
    // The dataset rows that pass, in the view's order as if every group were open.
    QList<int> recordsInViewOrder() const;
    // A record's value in a column as the view shows it ("True" or "False" for a check box).
    QString recordText(int recordIndex, const GridColumn *column) const;

    // Selection and focus, in dataset rows.
    QList<int> selectedRecordIndexes() const; // in the order of the view
    int selectedRecordCount() const { return int(selectedRecordIndexes().size()); }
    void selectRecords(const QList<int> &recordIndexes);
    void clearSelection();
    int focusedRecordIndex() const;
    void setFocusedRecordIndex(int recordIndex);

    // Widens or narrows each visible column to its content and header; a width the user chose
    // stays.
    void applyBestFit();

    // Layout: columns with their position, width, visibility, sorting and grouping; the filter
    // and the footer summaries only when asked for.
    void storeLayout(Sys::IniFile &ini, bool withFilter, bool withSummaries) const;
    QByteArray storeLayout(bool withFilter, bool withSummaries) const;
    // Applies a stored layout: columns found by name, created from the layout when missing (none
    // is deleted).
    void restoreLayout(const Sys::IniFile &ini, bool withFilter, bool withSummaries);
    void restoreLayout(const QByteArray &layout, bool withFilter, bool withSummaries);

    // Navigator: the standard buttons and the custom ones (whose indexes follow the sixteen
    // standard indexes, from 16).
    DBNavigator *navigator() const { return m_navigator; }
    // Lets a navigator over the view's dataset (the view's own, or an editor's beside it) tell
    // and move among the rows the view shows, as its filter, find text and order leave them.
    void bindNavigator(DBNavigator *navigator);
    bool navigatorVisible() const;
    void setNavigatorVisible(bool visible);
    int addNavigatorCustomButton(const QString &hint, const QIcon &icon);
    int navigatorCustomButtonCount() const { return int(m_customButtons.size()); }
    QToolButton *navigatorCustomButton(int index) const; // index from 16
    void setNavigatorCustomButtonVisible(int index, bool visible);
    // A click on a navigator button: a handler that takes it sets handled.
    std::function<void(int buttonIndex, bool &handled)> onNavigatorButtonClick;

    // Posts the row being edited.
    void post();

    // The inner view (for painting and tests).
    QTableView *table() const { return m_table; }
    GridFooter *footer() const { return m_footer; }
    // Null until a column is first fixed.
    GridFrozenColumns *frozenColumns() const { return m_frozen; }
    GridFilterRow *filterRow() const { return m_filterRow; }
    GridRowCheckBoxes *rowCheckBoxes() const { return m_rowChecks; }

signals:
    void findPanelVisibilityChanged(bool visible);
    void groupingChanged();
    void sortingChanged();
    void filterChanged();
    void editValueChanged(Ui::GridColumn *column);
    void focusedRecordChanged(int recordIndex);
    // The rows the view shows were built again (a filter, find text, order or grouping changed,
    // rows came or went).
    void shownRowsChanged();
    void selectionChanged();
    void errorOccurred(const QString &message);
    // The view was bound to another data source (or to none).
    void dataSourceChanged();
    // An item of the header's menu was chosen (after the view applied it), by its caption.
    void headerMenuItemClicked(const QString &caption);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class GridGroupingModel;
    friend class GridFooter;
    void rebuildModelColumns();
    void applyColumnsToTable();
    // Where the view fits its columns to its width: the columns that do not keep their width
    // share the room in the measure of their own widths.
    void fitColumnsToWidth();
    // A column's share of the view's width: the width it was given (its best fit, its measure
    // in the share), what its caption and values need, and the least it may be given (below
    // what it needs only for a text that shortens).
    struct SharedColumn {
        int logical;
        int width;
        int least;
        int lowest;
    };
    // Too narrow for the values: the texts that shorten give up the room missing, the longest
    // first.
    void shortenTexts(const std::vector<SharedColumn> &shared, int room);
    // Where the view keeps its columns' contents: its width hint from their best fit.
    void askForFittedWidth();
    // The width each column needs for its caption and the values of the rows in sight and of a
    // sample of the rest (0 for a hidden one).
    QList<int> measureColumns() const;
    // Widens each column the user did not size to what its values shown need, soon after rows
    // come, change or scroll into sight: a value is never cut, a column never narrowed.
    void keepValuesWhole();
    void widenToValues();
    void refreshFrozenColumns();
    // The bar under the table that holds the navigator and the screen's own buttons.
    QWidget *makeNavigatorBar();
    void applyOptionsToTable();
    void refreshRows();
    // Builds the rows again (a change of order, grouping, filter or open groups) with the same
    // records selected where they still show.
    void rebuildKeepingSelection(const std::function<void()> &rebuild);
    void updateGroupSpans();
    void updatePanels();
    void updateFilterRow();
    void syncCurrentFromDataset(int datasetRow);
    // The column of the current cell, or where the table has none, of the last one while it is shown.
    int currentOrLastColumn() const;
    // The dataset moved: the table follows, opening the closed groups the new row lies in.
    void followDatasetMove(int datasetRow);
    // Builds the rows again with a record's closed groups opened.
    void rebuildShowing(int datasetRow);
    // A filter or find text leaves out rows.
    bool narrowed() const;
    void onTableCurrentChanged(int row);
    void onHeaderClicked(int section);
    void showHeaderMenu(const QPoint &position);
    void renumberSortIndexes();
    void renumberGroupIndexes();
    void navigatorButtonClicked(int index);
    void invalidateSummaries();
    QString computeFooterText(const GridColumn *column) const;

    QList<GridColumn *> m_columns;
    std::vector<std::unique_ptr<GridIconSetRule>> m_iconSetRules;
    QPointer<Data::DataSource> m_source;
    Data::DatasetModel *m_sourceModel;
    GridGroupingModel *m_model;
    QTableView *m_table;
    GridFooter *m_footer;
    GridFrozenColumns *m_frozen = nullptr;
    GridRowCheckBoxes *m_rowChecks;
    QLabel *m_groupByBox;
    QWidget *m_findPanel;
    QLineEdit *m_findEdit;
    QToolButton *m_findClose;
    QLabel *m_filterBox;
    GridFilterRow *m_filterRow;
    DBNavigator *m_navigator;
    QWidget *m_navigatorBar;
    QList<QToolButton *> m_customButtons;
    QList<QPointer<DBNavigator>> m_boundNavigators;
    int m_updateCount = 0;
    bool m_pendingRefresh = false;
    bool m_pendingBestFit = false;
    bool m_gridMode = false;
    bool m_rowsWithheld = false;
    bool m_footerVisible = false;
    // Between the start and the end of the model's reset: the table's current row is no choice of the user.
    bool m_modelResetting = false;
    // The column of the table's last current cell: where the cursor comes back once the table
    // has forgotten it (a reset, the list's columns gone while it is read again).
    int m_lastColumn = -1;
    bool m_syncing = false;
    bool m_headerPressed = false;
    bool m_fittingWidths = false;
    bool m_wideningPending = false;
    int m_fittedWidth = 0; // the width its columns' best fit asks (askForFittedWidth), 0 when none
    int m_rowsAsked = 0;   // setRowsAskedInView
    bool m_findPanelShown = false;
    bool m_filterRowVisible = false;
    GridFindPanelDisplayMode m_findMode = GridFindPanelDisplayMode::Never;
    GridFilterBoxVisible m_filterBoxVisible = GridFilterBoxVisible::NonEmpty;
    QList<GridFilterCondition> m_filter;
    QString m_findText;
    mutable QHash<const GridColumn *, QString> m_footerCache;
    mutable bool m_footerCacheValid = false;
};

// Begins a batch update of a view for a scope (ended also when an error passes).
class GridBatchUpdate {
public:
    explicit GridBatchUpdate(GridTableView *view) : m_view(view) { m_view->beginUpdate(); }
    ~GridBatchUpdate() { m_view->endUpdate(); }
    GridBatchUpdate(const GridBatchUpdate &) = delete;
    GridBatchUpdate &operator=(const GridBatchUpdate &) = delete;

private:
    GridTableView *m_view;
};

} // namespace Ui
