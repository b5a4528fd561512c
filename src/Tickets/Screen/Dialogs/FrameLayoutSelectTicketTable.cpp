/*
 * Lets the operator pick a ticket table in a modal dialog and returns its name. The choice is held
 * in shared state, not in the frame: choosing an entry moves FDMemTableTicketNumber of
 * DMLookupTables to that table's row, and GetTicketTable asks DMLookupTables for the name
 * afterwards. The combo box therefore has to be filled, connected and set in that order for the
 * register to follow it. InstallDestinationTableWindow hands the whole dialog over as one
 * function.
 */
#include "Tickets/Screen/Dialogs/FrameLayoutSelectTicketTable.h"

#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>

#include "Database/Lookups/DMLookupTables.h"
#include "Helper/Ui/FormHelpers.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Core/WindowPlacement.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"

// Builds the widgets and layout only; the combo box stays empty until AfterConstruction fills it.
TFrameLayoutSelectTicketTable::TFrameLayoutSelectTicketTable(QWidget *owner)
    : TFrameLayout(owner, QStringLiteral("FrameLayoutSelectTicketTable"))
{
    resize(480, 515);
    dxFormattedLabelHeader = new Ui::MarkupLabel(QString(), this);
    dxFormattedLabelHeader->setObjectName(QStringLiteral("dxFormattedLabelHeader"));
    dxFormattedLabelHeader->setWordWrap(true);
    cxLookupComboBoxTicketTable = new QComboBox(this);
    cxLookupComboBoxTicketTable->setObjectName(QStringLiteral("cxLookupComboBoxTicketTable"));
    cxLookupComboBoxTicketTable->setMinimumWidth(300);
    cxLookupComboBoxTicketTable->setMaximumWidth(426);
    cxButtonOK = new QPushButton(QStringLiteral("OK"), this);
    cxButtonOK->setObjectName(QStringLiteral("cxButtonOK"));
    cxButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cxButtonCancel->setObjectName(QStringLiteral("cxButtonCancel"));
    for (QPushButton *button : {cxButtonOK, cxButtonCancel})
        button->setFixedSize(100, 25);
    cxButtonOK->setDefault(true);
    connect(cxButtonOK, &QPushButton::clicked, this, [this] { CloseFormWithResult(this, Ui::mrOk); });
    connect(cxButtonCancel, &QPushButton::clicked, this, [this] { CloseFormWithResult(this, Ui::mrCancel); });

    // Returns the group it was given, so that adding a group, making it plain and adding an item
    // can be chained.
    const auto plain = [](Ui::LayoutGroup *group) {
        group->setCaptionVisible(false);
        group->setShowBorder(false);
        return group;
    };
    Ui::LayoutGroup *root = dxLayoutControlFrameLayoutGroup_Root;
    plain(root->addGroup(QStringLiteral("dxLayoutGroupTop"), QString()))
        ->addItem(QStringLiteral("dxLayoutItemHeader"), QString(), dxFormattedLabelHeader)
        ->setCaptionVisible(false);
    Ui::LayoutGroup *middle = plain(root->addGroup(QStringLiteral("dxLayoutGroupMiddle"), QString()));
    middle->addItem(QStringLiteral("dxLayoutItemTicketTable"), QStringLiteral("Table:"), cxLookupComboBoxTicketTable);
    Ui::LayoutGroup *buttons = plain(root->addGroup(QStringLiteral("dxLayoutGroupButtons"), QString()));
    buttons->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    // An empty widget that takes the spare width and so pushes both buttons to the right.
    auto *space = new QWidget(this);
    space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    buttons->addItem(QStringLiteral("dxLayoutItemSpace"), QString(), space)->setCaptionVisible(false);
    buttons->addItem(QStringLiteral("dxLayoutItemOK"), QString(), cxButtonOK)->setCaptionVisible(false);
    buttons->addItem(QStringLiteral("dxLayoutItemCancel"), QString(), cxButtonCancel)->setCaptionVisible(false);
    if (QLayout *content = dxLayoutControlFrameLayout->widget()->layout())
        content->setContentsMargins(16, 8, 16, 8);
}

TFrameLayoutSelectTicketTable::~TFrameLayoutSelectTicketTable()
{
    FHeader.clear();
    FTicketTable.clear();
}

void TFrameLayoutSelectTicketTable::AfterConstruction()
{
    TFrameLayout::AfterConstruction();
    // Filling comes before connecting: the first entry added to an empty combo box becomes current
    // and emits currentIndexChanged, which would already move the register.
    fillTables();
    // Choosing an entry moves the register to that table.
    connect(cxLookupComboBoxTicketTable, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The register is looked up at each change, not kept, and may be absent or inactive. An
        // index of -1 means no choice and leaves the register where it is.
        Data::MemTable *tables = DMLookupTables ? DMLookupTables->FDMemTableTicketNumber : nullptr;
        if (tables && tables->isActive() && index >= 0)
            tables->locate(QStringLiteral("table_name"), cxLookupComboBoxTicketTable->itemData(index), Data::LocateOption::CaseInsensitive);
    });
}

// The register's tables by description; the name is the stored value.
void TFrameLayoutSelectTicketTable::fillTables()
{
    // Without an active register the combo box stays empty and the dialog still opens.
    Data::MemTable *tables = DMLookupTables ? DMLookupTables->FDMemTableTicketNumber : nullptr;
    if (!tables || !tables->isActive())
        return;
    const Data::Field *name = tables->findField(QStringLiteral("table_name"));
    const Data::Field *description = tables->findField(QStringLiteral("description"));
    // A register without a "table_name" field adds no entries, as there would be no value to look
    // up later.
    for (int row = 0; name && row < tables->recordCount(); ++row) {
        const QString table = tables->valueAt(row, name).toString();
        const QString shown = description ? tables->valueAt(row, description).toString() : QString();
        // A missing or empty description falls back to the table's name as the shown text; the
        // name always goes along as the item's data, which the change handler looks up.
        cxLookupComboBoxTicketTable->addItem(shown.isEmpty() ? table : shown, table);
    }
    // Undoes the combo box's own choice of the first entry. A later setCurrentIndex(0) is then a
    // real change and emits the signal that moves the register.
    cxLookupComboBoxTicketTable->setCurrentIndex(-1);
}

void TFrameLayoutSelectTicketTable::SetHeader(const QString &text)
{
    FHeader = text;
    dxFormattedLabelHeader->setMarkup(text);
}

QString TFrameLayoutSelectTicketTable::GetTicketTable()
{
    // Read from the register and not from the combo box, so it is right only once the choice has
    // moved the register. Without DMLookupTables the name is empty.
    FTicketTable = DMLookupTables ? DMLookupTables->GetTicketTableName() : QString();
    return FTicketTable;
}

// Returns the chosen table's name, or an empty string when the window is closed in any way other
// than OK.
QString ChooseDestinationTable()
{
    QDialog window(Ui::MainForm(), Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window.setObjectName(QStringLiteral("FormSelectTicketTable"));
    window.setWindowTitle(QStringLiteral("Destination Table"));
    window.setSizeGripEnabled(true);
    window.resize(480, 320);
    auto *frame = Ui::Create<TFrameLayoutSelectTicketTable>(nullptr);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    frame->SetHeader(QStringLiteral("Select the destination table."));
    // Goes from -1 to 0, so the change handler runs and the register stands on the first table
    // even if the operator presses OK at once. With no entries the index stays at -1.
    frame->cxLookupComboBoxTicketTable->setCurrentIndex(frame->cxLookupComboBoxTicketTable->count() > 0 ? 0 : -1);
    Ui::CentreOnOwner(&window);
    const bool confirmed = window.exec() == Ui::mrOk;
    // The name has to be fetched before the frame is deleted below. A cancelled dialog does not
    // move the register back; only the returned name is empty.
    const QString table = confirmed ? frame->GetTicketTable() : QString();
    // The window lives on the stack and deletes the children it still has, so the frame is taken
    // out of it before being deleted here.
    layout->removeWidget(frame);
    frame->setParent(nullptr);
    delete frame;
    return table;
}

void InstallDestinationTableWindow()
{
    // Passes the function itself, not a result: no window is made until it is called.
    TDestinationTableDialog::install(ChooseDestinationTable);
}
