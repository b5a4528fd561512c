#include "Settings/FrameCustomDataSourceCopyTo.h"

#include <QAction>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "Grids/InitQGrid.h"
#include "Grids/QGridHelpers.h"
#include "Helper/FormHelpers.h"
#include "Platform/Data/DataSource.h"
#include "Platform/Data/Dataset.h"
#include "Platform/Data/Field.h"
#include "Platform/Ui/Grid.h"
#include "Platform/Ui/GridTableView.h"
#include "Platform/Ui/MarkupLabel.h"

namespace {

QLabel *wrappedLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

TFrameCustomDataSourceCopyTo::TFrameCustomDataSourceCopyTo(QWidget *owner) : QFrame(owner)
{
    setObjectName(QStringLiteral("FrameCustomDataSourceCopyTo"));
    cxLabel1 = wrappedLabel(this);
    cxLabel1->setVisible(false);
    dxFormattedLabel1 = new Ui::MarkupLabel(QString(), this);
    dxFormattedLabel1->setWordWrap(true);
    dxFormattedLabel1->setVisible(false);
    cxLabel2 = wrappedLabel(this);

    cxGrid1 = new Ui::Grid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1DBTableView1 = new Ui::GridTableView;
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1->addLevel(QStringLiteral("cxGrid1Level1"), cxGrid1DBTableView1);
    // Rows are ticked, one by one or all through the header, without clearing the others.
    Ui::GridTableViewOptions &options = cxGrid1DBTableView1->options;
    options.multiSelect = true;
    options.persistentMultiSelect = true;
    options.checkBoxesOnRows = true;
    options.editing = false;
    options.deleting = false;
    options.appending = false;
    options.groupByBox = true;
    cxGrid1DBTableView1->setFindPanelDisplayMode(Ui::GridFindPanelDisplayMode::Manual);
    cxGrid1DBTableView1->setNavigatorVisible(false);
    cxGrid1DBTableView1->optionsChanged();
    // The first column's header ticks every row, or none when all are ticked.
    connect(cxGrid1DBTableView1->table()->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (section != cxGrid1DBTableView1->firstVisibleColumn())
            return;
        QTableView *table = cxGrid1DBTableView1->table();
        const int rows = table->model() ? table->model()->rowCount() : 0;
        if (table->selectionModel() && table->selectionModel()->selectedRows().size() == rows)
            table->clearSelection();
        else
            table->selectAll();
    });

    cxMemo1 = new QPlainTextEdit(this);
    cxMemo1->setVisible(false);
    ActionOK = new QAction(QStringLiteral("OK"), this);
    ActionOK->setObjectName(QStringLiteral("ActionOK"));
    ActionCancel = new QAction(QStringLiteral("Cancel"), this);
    ActionCancel->setObjectName(QStringLiteral("ActionCancel"));
    connect(ActionOK, &QAction::triggered, this, &TFrameCustomDataSourceCopyTo::ActionOKExecute);
    connect(ActionCancel, &QAction::triggered, this, &TFrameCustomDataSourceCopyTo::ActionCancelExecute);
    cxButtonOK = new QPushButton(ActionOK->text(), this);
    cxButtonCancel = new QPushButton(ActionCancel->text(), this);
    for (auto [button, action] : {std::pair{cxButtonOK, ActionOK}, std::pair{cxButtonCancel, ActionCancel}}) {
        button->setFixedSize(100, 25);
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->addWidget(cxLabel1);
    layout->addWidget(dxFormattedLabel1);
    layout->addWidget(cxLabel2);
    layout->addWidget(cxGrid1, 1);
    layout->addWidget(cxMemo1);
    auto *footer = new QHBoxLayout;
    footer->addStretch();
    footer->addWidget(cxButtonOK);
    footer->addWidget(cxButtonCancel);
    layout->addLayout(footer);
}

TFrameCustomDataSourceCopyTo::~TFrameCustomDataSourceCopyTo() = default;

void TFrameCustomDataSourceCopyTo::SetDataSource(Data::DataSource *dataSource)
{
    FDataSource = dataSource;
    InitQGridFromFieldsPlain(cxGrid1, cxGrid1DBTableView1, dataSource);
    ApplyGridBestFit(cxGrid1DBTableView1);
    // A click ticks or unticks one row and leaves the others as they are.
    cxGrid1DBTableView1->table()->setSelectionMode(QAbstractItemView::MultiSelection);
    FSelectedKeys.clear();
}

void TFrameCustomDataSourceCopyTo::ActionOKExecute()
{
    Data::Dataset *dataset = FDataSource ? FDataSource->dataSet() : nullptr;
    if (!dataset)
        return;
    const Data::Field *key = dataset->fieldByName(KeyFieldName);
    FSelectedKeys.clear();
    for (int record : cxGrid1DBTableView1->selectedRecordIndexes()) {
        const QVariant value = dataset->valueAt(record, key);
        if (!value.isNull())
            FSelectedKeys << value.toString();
    }
    CloseFormWithResult(this, QDialog::Accepted);
}

void TFrameCustomDataSourceCopyTo::ActionCancelExecute()
{
    CloseFormWithResult(this, QDialog::Rejected);
}
