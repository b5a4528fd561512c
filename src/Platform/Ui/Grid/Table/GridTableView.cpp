#include "Platform/Ui/Grid/Table/GridTableView.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/DatasetModel.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Grid/FindPanel.h"
#include "Platform/Ui/Grid/Table/GridFilterRow.h"
#include "Platform/Ui/Grid/Table/GridFooter.h"
#include "Platform/Ui/Grid/Table/GridFrozenColumns.h"
#include "Platform/Ui/Grid/Table/GridGroupingModel.h"
#include "Platform/Ui/Grid/Table/GridHeaderView.h"
#include "Platform/Ui/Grid/Table/GridItemDelegate.h"
#include "Platform/Ui/Grid/Table/GridRowCheckBoxes.h"

namespace Ui {

GridTableView::GridTableView(QWidget *parent) : QWidget(parent)
{
    m_sourceModel = new Data::DatasetModel(this);
    m_model = new GridGroupingModel(this, m_sourceModel);
    connect(m_sourceModel, &Data::DatasetModel::errorOccurred, this, &GridTableView::errorOccurred);
    // A change the rows refuse (a value out of range, a code another row has, a row another
    // computer holds past the lock wait) is told where it was typed, in its words, on every screen
    // with a grid; the row keeps what was typed.
    connect(this, &GridTableView::errorOccurred, this, [](const QString &message) { ShowErrorMessage(message); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_groupByBox = new QLabel(this);
    m_groupByBox->setObjectName(QStringLiteral("GroupByBox"));
    m_groupByBox->setMargin(6);
    m_groupByBox->hide();
    layout->addWidget(m_groupByBox);

    const FindPanel find = MakeFindPanel(this);
    m_findPanel = find.panel;
    m_findEdit = find.edit;
    m_findClose = find.close;
    m_findClose->hide();
    m_findEdit->setClearButtonEnabled(true);
    m_findPanel->layout()->setContentsMargins(4, 2, 4, 2);
    connect(m_findClose, &QToolButton::clicked, this, &GridTableView::hideFindPanel);
    connect(m_findEdit, &QLineEdit::textChanged, this, &GridTableView::setFindText);
    layout->addWidget(m_findPanel);

    m_filterRow = new GridFilterRow(this);
    m_filterRow->hide();
    layout->addWidget(m_filterRow);

    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("GridTable"));
    m_table->setHorizontalHeader(new GridHeaderView(this, m_table));
    m_table->setModel(m_model);
    m_table->setItemDelegate(new GridItemDelegate(this));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 8);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionsMovable(true);
    m_table->horizontalHeader()->setHighlightSections(false);
    m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    layout->addWidget(m_table, 1);
    m_rowChecks = new GridRowCheckBoxes(this, m_table);

    m_footer = new GridFooter(this);
    m_footer->hide();
    layout->addWidget(m_footer);

    m_filterBox = new QLabel(this);
    m_filterBox->setObjectName(QStringLiteral("FilterBox"));
    m_filterBox->setMargin(3);
    m_filterBox->hide();
    layout->addWidget(m_filterBox);

    m_navigatorBar = makeNavigatorBar();
    layout->addWidget(m_navigatorBar);

    QHeaderView *header = m_table->horizontalHeader();
    connect(header, &QHeaderView::sectionClicked, this, &GridTableView::onHeaderClicked);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QHeaderView::customContextMenuRequested, this, &GridTableView::showHeaderMenu);
    // Only the user's resizing counts as a width of the layout: the sizes the header gives
    // sections of its own accord would make every grid look changed.
    header->viewport()->installEventFilter(this);
    connect(header, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (GridColumn *c = column(logical); c && size > 0 && m_headerPressed) {
            c->width = size;
            c->widthChosen = true;
        }
        m_footer->update();
    });
    connect(header, &QHeaderView::sectionMoved, m_footer, qOverload<>(&QWidget::update));
    connect(m_table->horizontalScrollBar(), &QScrollBar::valueChanged, m_footer, qOverload<>(&QWidget::update));
    connect(header, &QHeaderView::sectionResized, m_filterRow, &GridFilterRow::place);
    connect(header, &QHeaderView::sectionMoved, m_filterRow, &GridFilterRow::place);
    connect(m_table->horizontalScrollBar(), &QScrollBar::valueChanged, m_filterRow, &GridFilterRow::place);
    // A click on a group row opens or closes it and leaves the selection as it is: the group's
    // rows are ticked by its check box.
    m_table->viewport()->installEventFilter(this);
    // An editor open in the grid is hidden by the reset, and the table moves its current cell
    // on; the dataset keeps its row and the view follows it once the reset is over.
    // The table forgets its current cell as the model resets, or as a list closed on its way to
    // being read again loses its columns: the cursor comes back in the column the user stood in
    // last (a save reads the list again, and the next value goes where the last one went).
    connect(m_table->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        if (current.isValid())
            m_lastColumn = current.column();
    });
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_modelResetting = true; });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        m_modelResetting = false;
        updateGroupSpans();
        invalidateSummaries();
        updatePanels();
        if (Data::Dataset *d = dataSet())
            syncCurrentFromDataset(d->currentRow());
        emit shownRowsChanged();
        if (m_pendingBestFit && !updating()) {
            m_pendingBestFit = false;
            applyBestFit();
        }
    });
    connect(m_model, &QAbstractItemModel::dataChanged, this, &GridTableView::invalidateSummaries);
    // The values shown are kept whole as rows come, change, or scroll into sight.
    connect(m_model, &QAbstractItemModel::modelReset, this, &GridTableView::keepValuesWhole);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &GridTableView::keepValuesWhole);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, &GridTableView::keepValuesWhole);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &GridTableView::keepValuesWhole);
    connect(m_table->verticalScrollBar(), &QScrollBar::valueChanged, this, &GridTableView::keepValuesWhole);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &GridTableView::invalidateSummaries);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &GridTableView::invalidateSummaries);
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // The focused row's mark moves along the whole row.
                m_table->viewport()->update();
                onTableCurrentChanged(current.row());
            });
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this, &GridTableView::selectionChanged);
    applyOptionsToTable();
}

GridTableView::~GridTableView()
{
    // A navigator that outlives the view (an editor's, beside a grid frame freed before it) goes
    // back to its dataset's own rows.
    for (const QPointer<DBNavigator> &navigator : std::as_const(m_boundNavigators))
        if (navigator)
            navigator->setShownRows({});
}

bool GridTableView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_table->viewport() && event->type() == QEvent::Resize) {
        fitColumnsToWidth();
        // A taller view shows more rows.
        keepValuesWhole();
    }
    if ((watched == m_table->viewport() || (m_frozen && watched == m_frozen->viewport())) &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QTableView *table = watched == m_table->viewport() ? m_table : m_frozen;
        const int row = table->rowAt(mouse->position().toPoint().y());
        if (mouse->button() != Qt::LeftButton || !isGroupRow(row))
            return QWidget::eventFilter(watched, event);
        if (event->type() == QEvent::MouseButtonPress)
            setGroupExpanded(row, !isGroupExpanded(row));
        return true;
    }
    if (watched == m_table->horizontalHeader()->viewport()) {
        // The rows asked for are measured below the header as high as it now stands (its font,
        // its captions).
        if (event->type() == QEvent::Resize && m_rowsAsked > 0)
            setLeastRowsInView(m_rowsAsked);
        if (event->type() == QEvent::MouseButtonPress)
            m_headerPressed = true;
        else if (event->type() == QEvent::MouseButtonRelease)
            m_headerPressed = false;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- columns ----

GridColumn *GridTableView::createColumn()
{
    auto *c = new GridColumn(this);
    m_columns << c;
    rebuildModelColumns();
    return c;
}

GridColumn *GridTableView::findColumnByName(const QString &name) const
{
    for (GridColumn *c : m_columns)
        if (c->objectName() == name)
            return c;
    return nullptr;
}

GridColumn *GridTableView::findColumnByFieldName(const QString &fieldName) const
{
    for (GridColumn *c : m_columns)
        if (c->fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

void GridTableView::removeColumn(GridColumn *c)
{
    if (!m_columns.removeOne(c))
        return;
    footerSummaryItems.removeIf([c](const GridSummaryItem &item) { return item.column == c; });
    defaultGroupSummaryItems.removeIf([c](const GridSummaryItem &item) { return item.column == c; });
    delete c;
    renumberGroupIndexes();
    renumberSortIndexes();
    rebuildModelColumns();
}

void GridTableView::clearColumns()
{
    beginUpdate();
    qDeleteAll(m_columns);
    m_columns.clear();
    footerSummaryItems.clear();
    defaultGroupSummaryItems.clear();
    m_filter.clear();
    rebuildModelColumns();
    endUpdate();
}

int GridTableView::columnVisualIndex(const GridColumn *c) const
{
    const int logical = int(m_columns.indexOf(const_cast<GridColumn *>(c)));
    return logical < 0 ? -1 : m_table->horizontalHeader()->visualIndex(logical);
}

int GridTableView::firstVisibleColumn() const
{
    const QHeaderView *header = m_table->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            return logical;
    }
    return -1;
}

void GridTableView::moveColumn(GridColumn *c, int visualIndex)
{
    const int from = columnVisualIndex(c);
    if (from >= 0 && visualIndex >= 0 && visualIndex < m_columns.size())
        m_table->horizontalHeader()->moveSection(from, visualIndex);
}

void GridTableView::columnsChanged()
{
    if (updating()) {
        m_pendingRefresh = true;
        return;
    }
    // A screen names a column's field after making the column: the rows read that field from now
    // on, instead of showing the column empty.
    QStringList names;
    for (const GridColumn *c : std::as_const(m_columns))
        names << c->fieldName;
    if (names != m_sourceModel->columnFieldNames()) {
        m_sourceModel->setColumnFieldNames(names);
        refreshRows();
    }
    Data::Dataset *dataset = dataSet();
    for (GridColumn *c : m_columns) {
        const Data::Field *field = dataset && dataset->isActive() ? dataset->findField(c->fieldName) : nullptr;
        c->m_fieldCaption = field ? field->displayLabel() : QString();
    }
    applyColumnsToTable();
    m_table->horizontalHeader()->viewport()->update();
    invalidateSummaries();
}

void GridTableView::captionsChanged()
{
    Data::Dataset *dataset = dataSet();
    for (const GridColumn *c : std::as_const(m_columns)) {
        const Data::Field *field = dataset && dataset->isActive() ? dataset->findField(c->fieldName) : nullptr;
        if (c->m_fieldCaption != (field ? field->displayLabel() : QString())) {
            columnsChanged();
            return;
        }
    }
}

void GridTableView::rebuildModelColumns()
{
    if (updating()) {
        m_pendingRefresh = true;
        return;
    }
    QStringList names;
    for (const GridColumn *c : m_columns)
        names << c->fieldName;
    m_sourceModel->setColumnFieldNames(names);
    refreshRows();
    columnsChanged();
}

void GridTableView::refreshFrozenColumns()
{
    // The second table is made when a column is first fixed: most grids fix none, and it would
    // lay out a row of its own for every row of the list at each reset.
    if (!m_frozen) {
        if (std::none_of(m_columns.cbegin(), m_columns.cend(), [](const GridColumn *c) { return c->fixed; }))
            return;
        m_frozen = new GridFrozenColumns(this, m_table);
        m_frozen->viewport()->installEventFilter(this);
    }
    m_frozen->refresh();
}

void GridTableView::applyColumnsToTable()
{
    QHeaderView *header = m_table->horizontalHeader();
    if (m_columns.isEmpty()) {
        for (int i = 0; i < header->count(); ++i)
            m_table->setColumnHidden(i, true);
        refreshFrozenColumns();
        return;
    }
    header->setTextElideMode(options.headerEllipsis ? Qt::ElideRight : Qt::ElideNone);
    for (int i = 0; i < m_columns.size(); ++i) {
        const GridColumn *c = m_columns[i];
        const bool hidden = !c->visible || (options.hideGroupedColumns && c->groupIndex() >= 0);
        m_table->setColumnHidden(i, hidden);
        header->setSectionResizeMode(i, QHeaderView::Interactive);
        if (c->width > 0 && header->sectionSize(i) != c->width)
            header->resizeSection(i, std::max(c->width, c->minWidth));
        // A column no layout has sized yet (a new site's list) is as wide as the header's
        // default, or as its caption where that is wider: a caption is not cut before anyone
        // sized its column.
        else if (c->width <= 0 && !hidden)
            if (const int whole = std::max(static_cast<const GridHeaderView *>(header)->wholeCaptionWidth(i), c->minWidth);
                header->sectionSize(i) < whole)
                header->resizeSection(i, whole);
        header->setSortIndicatorShown(false);
    }
    fitColumnsToWidth();
    // A column shown again, or one that changed its caption or values' form.
    keepValuesWhole();
    updateGroupSpans();
    refreshFrozenColumns();
    if (m_rowsAsked > 0)
        setLeastRowsInView(m_rowsAsked);
    // A hidden filter row makes its edits when it is shown (updatePanels).
    if (m_filterRowVisible)
        updateFilterRow();
}

void GridTableView::updateFilterRow()
{
    // The edits are made again only when the columns are others, so typing is never cut off.
    if (m_filterRow->edit(m_columns.size() - 1) == nullptr || m_filterRow->edit(m_columns.size()) != nullptr)
        m_filterRow->rebuild();
    else
        m_filterRow->place();
    m_filterRow->syncTexts();
}

void GridTableView::beginUpdate()
{
    ++m_updateCount;
}

void GridTableView::endUpdate()
{
    if (m_updateCount == 0 || --m_updateCount > 0)
        return;
    if (m_pendingRefresh) {
        m_pendingRefresh = false;
        rebuildModelColumns();
        applyOptionsToTable();
        updatePanels();
    }
    if (m_pendingBestFit) {
        m_pendingBestFit = false;
        applyBestFit();
    }
}

// ---- data ----

void GridTableView::setDataSource(Data::DataSource *source)
{
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    if (Data::Dataset *old = dataSet())
        disconnect(old, nullptr, this, nullptr);
    m_source = source;
    m_navigator->setDataSource(source);
    Data::Dataset *dataset = source ? source->dataSet() : nullptr;
    m_sourceModel->setDataSet(dataset);
    if (dataset) {
        connect(dataset, &Data::Dataset::currentRowChanged, this, &GridTableView::followDatasetMove);
        // A new row takes its place among the rows shown though it matches no find text yet, and
        // once posted (or the typing cancelled) it is shown only where it matches.
        connect(dataset, &Data::Dataset::afterInsert, this, [this](Data::Dataset *d) {
            if (narrowed())
                rebuildShowing(d->currentRow());
        });
        for (auto done : {&Data::Dataset::afterPost, &Data::Dataset::afterCancel})
            connect(dataset, done, this, [this] {
                if (narrowed())
                    QMetaObject::invokeMethod(this, &GridTableView::refreshRows, Qt::QueuedConnection);
            });
        connect(dataset, &Data::Dataset::afterOpen, this, [this] { columnsChanged(); });
        // Labels given after the open (a copy that takes its source's looks) show once the rows do.
        connect(dataset, &Data::Dataset::rowsReset, this, &GridTableView::captionsChanged);
        // A row the dataset inserts moves the table's current row along; that move is no choice
        // of the user's and must not move the dataset off the row it is inserting.
        connect(dataset, &Data::Dataset::rowAboutToBeInserted, this, [this] { m_syncing = true; });
        connect(dataset, &Data::Dataset::rowInserted, this, [this] { m_syncing = false; });
    }
    refreshRows();
    columnsChanged();
    emit dataSourceChanged();
}

Data::Dataset *GridTableView::dataSet() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

Data::Field *GridTableView::fieldOf(const GridColumn *c) const
{
    Data::Dataset *dataset = dataSet();
    return c && dataset && dataset->isActive() && !c->fieldName.isEmpty() ? dataset->findField(c->fieldName) : nullptr;
}

void GridTableView::setGridMode(bool on)
{
    if (m_gridMode == on)
        return;
    m_gridMode = on;
    refreshRows();
}

bool GridTableView::narrowed() const
{
    return !m_gridMode && (!m_filter.isEmpty() || !m_findText.isEmpty());
}

void GridTableView::followDatasetMove(int datasetRow)
{
    // A move into a closed group (the navigator's Next, a search for a record) opens the group:
    // the row the dataset stands on is the row the user sees marked.
    if (!m_syncing && !updating() && m_model->rowOfSource(datasetRow) < 0 && m_model->openGroupsOf(datasetRow)) {
        rebuildShowing(datasetRow);
        return;
    }
    syncCurrentFromDataset(datasetRow);
}

void GridTableView::rebuildShowing(int datasetRow)
{
    if (updating()) {
        m_pendingRefresh = true;
        return;
    }
    rebuildKeepingSelection([this, datasetRow] {
        m_model->rebuild();
        if (m_model->rowOfSource(datasetRow) < 0 && m_model->openGroupsOf(datasetRow))
            m_model->rebuild();
    });
}

void GridTableView::refreshRows()
{
    if (updating()) {
        m_pendingRefresh = true;
        return;
    }
    const Data::Dataset *dataset = dataSet();
    const bool identityWanted = !m_rowsWithheld && (m_gridMode || (sortedColumns().isEmpty() && groupedColumns().isEmpty() && m_filter.isEmpty() && m_findText.isEmpty()));
    if (identityWanted && m_model->isIdentity() && dataset && m_model->rowCount() == m_sourceModel->rowCount())
        return;
    rebuildKeepingSelection([this] { m_model->rebuild(); });
}

void GridTableView::optionsChanged()
{
    if (updating()) {
        m_pendingRefresh = true;
        return;
    }
    applyOptionsToTable();
    applyColumnsToTable();
    updatePanels();
}

GridIconSetRule &GridTableView::addIconSetRule(GridColumn *column)
{
    auto rule = std::make_unique<GridIconSetRule>();
    rule->column = column;
    m_iconSetRules.push_back(std::move(rule));
    m_table->viewport()->update();
    return *m_iconSetRules.back();
}

void GridTableView::clearConditionalFormatting()
{
    m_iconSetRules.clear();
    m_table->viewport()->update();
}

void GridTableView::removeIconSetRule(int index)
{
    if (index < 0 || index >= iconSetRuleCount())
        return;
    m_iconSetRules.erase(m_iconSetRules.begin() + index);
    m_table->viewport()->update();
}

void GridTableView::iconSetRulesChanged()
{
    m_table->viewport()->update();
}

GridIconSetRule *GridTableView::iconSetRule(int index) const
{
    return index >= 0 && index < iconSetRuleCount() ? m_iconSetRules.at(size_t(index)).get() : nullptr;
}

const GridIconSetRule *GridTableView::iconSetRuleOf(const GridColumn *column) const
{
    if (!column)
        return nullptr;
    for (const auto &rule : m_iconSetRules)
        if (rule->column == column)
            return rule.get();
    return nullptr;
}

void GridTableView::applyOptionsToTable()
{
    // A persistent selection keeps the chosen rows while the user moves on: a click adds its row
    // or takes it out again.
    m_table->setSelectionMode(!options.multiSelect            ? QAbstractItemView::SingleSelection
                              : options.persistentMultiSelect ? QAbstractItemView::MultiSelection
                                                              : QAbstractItemView::ExtendedSelection);
    m_rowChecks->setVisible(options.checkBoxesOnRows);
    m_table->setShowGrid(options.gridLines != GridLines::None);
    m_table->setGridStyle(Qt::SolidLine);
    // Typing on an editable cell always starts its editor with the key typed; without the
    // immediate editor only a click does not open it.
    const QAbstractItemView::EditTriggers onDemand = QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed;
    m_table->setEditTriggers(options.immediateEditor ? onDemand | QAbstractItemView::SelectedClicked : onDemand);
    m_table->horizontalHeader()->setTextElideMode(options.headerEllipsis ? Qt::ElideRight : Qt::ElideNone);
}

// ---- rows ----

int GridTableView::visibleRowCount() const
{
    return m_model->rowCount();
}

bool GridTableView::isGroupRow(int row) const
{
    return m_model->isGroupRow(row);
}

int GridTableView::groupLevelOf(int row) const
{
    return m_model->groupLevel(row);
}

int GridTableView::recordIndexOf(int row) const
{
    return m_model->sourceRow(row);
}

int GridTableView::rowOfRecord(int recordIndex) const
{
    return m_model->rowOfSource(recordIndex);
}

QString GridTableView::displayText(int row, const GridColumn *c) const
{
    const int logical = int(m_columns.indexOf(const_cast<GridColumn *>(c)));
    if (logical < 0)
        return {};
    const QModelIndex index = m_model->index(row, logical);
    const QVariant check = m_model->data(index, Qt::CheckStateRole);
    if (check.isValid())
        return check.toInt() == Qt::Checked ? QStringLiteral("True") : QStringLiteral("False");
    return m_model->data(index, Qt::DisplayRole).toString();
}

int GridTableView::filteredRecordCount() const
{
    return m_model->passingCount();
}

bool GridTableView::passes(int recordIndex) const
{
    if (m_model->isIdentity())
        return true;
    const std::vector<int> &passing = m_model->passingRecords();
    return std::find(passing.cbegin(), passing.cend(), recordIndex) != passing.cend();
}

QList<int> GridTableView::recordsInViewOrder() const
{
    const std::vector<int> &records = m_model->passingRecords();
    return QList<int>(records.begin(), records.end());
}

QString GridTableView::recordText(int recordIndex, const GridColumn *c) const
{
    Data::Dataset *dataset = dataSet();
    Data::Field *field = fieldOf(c);
    if (!dataset || !field)
        return {};
    if (c->showsCheckBox()) {
        const QVariant value = dataset->valueAt(recordIndex, field);
        // As the site reads a ticked box, in every export.
        return Data::SameValue(Data::ConvertValue(c->checkedValue(), field->dataType()), value) ? QStringLiteral("Yes")
                                                                                                          : QStringLiteral("No");
    }
    if (QString text; c->repositoryItem && c->repositoryItem->lookupText(dataset->valueAt(recordIndex, field), text))
        return text;
    return dataset->displayTextAt(recordIndex, field);
}

} // namespace Ui
