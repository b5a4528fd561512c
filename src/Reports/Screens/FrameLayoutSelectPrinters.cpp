/*
 * Builds a frame with an explanatory label, a grid of printer rows, and OK and Cancel buttons. The
 * grid's selection is the one record of what is chosen: the model draws its check boxes from it,
 * the OK button is enabled from it, and GetSelectedPrinters turns it into keys on request.
 * SetDataSource gives the rows to the model, and SetMultiSelect switches the wording, the
 * selection mode and the check boxes together. Both of them reset the model, which drops whatever
 * was selected.
 */
#include "Reports/Screens/FrameLayoutSelectPrinters.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

#include "Helper/Ui/FormHelpers.h"
#include "Helper/Ui/LayoutControlHelpers.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Core/Component.h"
#include "Reports/Screens/SelectPrintersModel.h"
#include "Tickets/Settings/DMTicketSettings.h"

namespace {

const QString Explanation = QStringLiteral("There are multiple Ticket Printers defined for this Ticket table.\n\n");
const QString MultipleChoice = QStringLiteral(
    "Choose the printer(s) you would like use and click OK. A preview of the Ticket will appear and from the preview you can "
    "choose whether or not you want to continue to print the Ticket.");
const QString SingleChoice = QStringLiteral("Choose the printer you would like use and click OK.");
constexpr int DescriptionWidth = 218;

QPushButton *dialogButton(const QString &caption, const char *name, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(100, 25);
    return button;
}

} // namespace

TFrameLayoutSelectPrinters::TFrameLayoutSelectPrinters(QWidget *owner) : TFrameLayout(owner, QStringLiteral("FrameLayoutSelectPrinters"))
{
    dxFormattedLabel1 = new Ui::MarkupLabel(this);
    dxFormattedLabel1->setObjectName(QStringLiteral("dxFormattedLabel1"));
    dxFormattedLabel1->setWordWrap(true);
    dxFormattedLabel1->setAttribute(Qt::WA_TranslucentBackground);

    cxGrid1DBTableView1 = new QTableView(this);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1DBTableView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1DBTableView1->verticalHeader()->hide();
    cxGrid1DBTableView1->horizontalHeader()->setStretchLastSection(true);
    cxGrid1DBTableView1->setMinimumHeight(120);
    // Made without an owner, so the destructor has to delete it. It must exist before the model,
    // which takes the pointer in its constructor and reads the operation names through it.
    TicketSettings = Ui::Create<TDMTicketSettings>(nullptr);
    FModel = new TSelectPrintersModel(TicketSettings, this);
    // The view creates its selection model inside setModel, so the selection connections below can
    // only be made after this line. Another setModel call would replace the selection model and
    // leave those connections on the old one.
    cxGrid1DBTableView1->setModel(FModel);
    connect(cxGrid1DBTableView1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TFrameLayoutSelectPrinters::cxGrid1DBTableView1SelectionChanged);
    // The header's check box selects or clears every row.
    connect(cxGrid1DBTableView1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        // Section 0 is the column with the check boxes. Clicks on other headings, and clicks in
        // single choice, do nothing.
        if (!FMultiSelect || section != 0)
            return;
        // With three rows of which two are selected, a click selects all three; the next click
        // clears them all.
        if (FModel->allSelected())
            cxGrid1DBTableView1->clearSelection();
        else
            cxGrid1DBTableView1->selectAll();
    });
    // Record numbers start at 1 and model rows at 0, so choosing model row 2 moves the dataset to
    // record 3.
    connect(cxGrid1DBTableView1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        // In single choice the chosen row is the dataset's current row.
        if (!FMultiSelect && current.isValid() && FModel->dataSet())
            FModel->dataSet()->setRecNo(current.row() + 1);
    });

    cxButtonOK = dialogButton(QStringLiteral("OK"), "cxButtonOK", this);
    cxButtonOK->setDefault(true);
    // Nothing is selected yet; cxGrid1DBTableView1SelectionChanged enables the button once a row
    // is.
    cxButtonOK->setEnabled(false);
    cxButtonCancel = dialogButton(QStringLiteral("Cancel"), "cxButtonCancel", this);
    connect(cxButtonOK, &QPushButton::clicked, this, [this] { CloseFormWithResult(this, QDialog::Accepted); });
    connect(cxButtonCancel, &QPushButton::clicked, this, [this] { CloseFormWithResult(this, QDialog::Rejected); });
    auto *buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("PanelButtons"));
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 8, 0, 4);
    row->addStretch(1);
    row->addWidget(cxButtonOK);
    row->addWidget(cxButtonCancel);

    Ui::LayoutGroup *root = dxLayoutControlFrameLayoutGroup_Root;
    for (auto [name, control] : {std::pair{"dxLayoutItemLabel", static_cast<QWidget *>(dxFormattedLabel1)},
                                 std::pair{"dxLayoutItemGrid", static_cast<QWidget *>(cxGrid1DBTableView1)},
                                 std::pair{"dxLayoutItemButtons", buttons}}) {
        // Each control gets a group of its own, named after its item: "dxLayoutItemGrid" is placed
        // in "dxLayoutGroupGrid".
        Ui::LayoutGroup *group =
            root->addGroup(QString::fromLatin1(name).replace(QLatin1String("Item"), QLatin1String("Group")), QStringLiteral("New Group"));
        group->setCaptionVisible(false);
        group->setShowBorder(false);
        group->addItem(QLatin1String(name), QString(), control)->setCaptionVisible(false);
    }
    // The outer margins of the design: 12 left and right, a little above the text.
    if (QLayout *content = dxLayoutControlFrameLayout->widget()->layout())
        content->setContentsMargins(12, 8, 12, 0);
    HideLayoutGroupBorders(dxLayoutControlFrameLayout);
    // Comes last because it writes to the label, the grid and the model, which must all exist by
    // now.
    SetMultiSelect(true);
}

TFrameLayoutSelectPrinters::~TFrameLayoutSelectPrinters()
{
    delete TicketSettings;
}

void TFrameLayoutSelectPrinters::SetDataSource(Data::DataSource *dataSource)
{
    setProperty("dataSource", QVariant::fromValue<QObject *>(dataSource));
    // The model gets the dataset that the source holds at this moment. If the source is given
    // another dataset later, this method has to be called again for the grid to show it.
    FModel->setDataSet(dataSource ? dataSource->dataSet() : nullptr);
    cxGrid1DBTableView1->resizeColumnsToContents();
    // Must follow the resize, which would otherwise overwrite the width. Column 1 is the
    // description: a fitted width of 150 becomes 218, while 300 stays 300.
    cxGrid1DBTableView1->setColumnWidth(1, qMax(cxGrid1DBTableView1->columnWidth(1), DescriptionWidth));
    // A model reset empties the selection without emitting selectionChanged, so the OK button and
    // the check boxes are brought up to date by hand.
    cxGrid1DBTableView1SelectionChanged();
}

Data::DataSource *TFrameLayoutSelectPrinters::GetDataSource() const
{
    return qobject_cast<Data::DataSource *>(property("dataSource").value<QObject *>());
}

void TFrameLayoutSelectPrinters::SetMultiSelect(bool multiSelect)
{
    FMultiSelect = multiSelect;
    dxFormattedLabel1->setMarkup(Explanation + (multiSelect ? MultipleChoice : SingleChoice));
    // Cleared before the mode changes, so that several rows chosen in multiple choice do not carry
    // over into single choice.
    cxGrid1DBTableView1->clearSelection();
    cxGrid1DBTableView1->setSelectionMode(multiSelect ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
    FModel->setCheckBoxes(multiSelect, cxGrid1DBTableView1->selectionModel());
}

QStringList &TFrameLayoutSelectPrinters::GetSelectedPrinters()
{
    // Both lists are emptied and filled together, so the same position in each stands for the same
    // row.
    FSelectedPrinters.clear();
    FSelectedKeys.clear();
    QList<int> rows;
    for (const QModelIndex &index : cxGrid1DBTableView1->selectionModel()->selectedRows())
        rows << index.row();
    // The selection lists rows in the order they were picked; sorting turns picks of rows 4, 0 and
    // 2 into 0, 2 and 4.
    std::sort(rows.begin(), rows.end());
    for (int row : rows) {
        const int key = FModel->keyAt(row);
        FSelectedPrinters << QString::number(key);
        FSelectedKeys << key;
    }
    return FSelectedPrinters;
}

void TFrameLayoutSelectPrinters::cxGrid1DBTableView1SelectionChanged()
{
    cxButtonOK->setEnabled(cxGrid1DBTableView1->selectionModel()->hasSelection());
    FModel->selectionChanged();
}
