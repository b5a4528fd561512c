/*
 * Lets the operator pick one ticket table from the rows of DMLookupTables' memory table. The
 * constructor builds the window and fills the list once, so tables loaded later do not appear in
 * an open window. Each list item shows a readable text and carries the bare table name as its
 * data, which preselection and the answer both use. Choose runs the whole course: build,
 * preselect, show, read the answer.
 */
#include "Tickets/Data/FormDestinationTable.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "Database/Lookups/DMLookupTables.h"
#include "Platform/Data/Field.h"
#include "Platform/Data/MemTable.h"
#include "Platform/Ui/Application.h"

TFormDestinationTable::TFormDestinationTable(QWidget *parent) : QDialog(parent ? parent : Ui::MainForm())
{
    setObjectName(QStringLiteral("FormDestinationTable"));
    setWindowTitle(QStringLiteral("Destination Table"));
    setSizeGripEnabled(true);
    resize(480, 320);
    auto *layout = new QVBoxLayout(this);
    LabelPrompt = new QLabel(QStringLiteral("Select the destination table."), this);
    LabelPrompt->setObjectName(QStringLiteral("LabelPrompt"));
    ListTicketTables = new QListWidget(this);
    ListTicketTables->setObjectName(QStringLiteral("ListTicketTables"));
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(LabelPrompt);
    layout->addWidget(ListTicketTables, 1);
    layout->addWidget(Buttons);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ListTicketTables, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    // OK is enabled only while a named table is current, so it cannot confirm an empty choice.
    const auto okState = [this] { Buttons->button(QDialogButtonBox::Ok)->setEnabled(!GetTableName().isEmpty()); };
    connect(ListTicketTables, &QListWidget::currentItemChanged, this, okState);
    fillTables();
    // Filling the list need not change its current item, so the button's first state is set by
    // hand.
    okState();
    // For a main window centred on (960, 540), a form of 480 x 320 has its own centre at (239,
    // 159) and moves to (721, 381).
    if (QWidget *main = Ui::MainForm())
        move(main->geometry().center() - rect().center());
}

void TFormDestinationTable::fillTables()
{
    Data::MemTable *tables = DMLookupTables ? DMLookupTables->FDMemTableTicketNumber : nullptr;
    if (!tables || !tables->isActive())
        return;
    Data::Field *name = tables->findField(QStringLiteral("table_name"));
    Data::Field *description = tables->findField(QStringLiteral("description"));
    // A missing description column is tolerated, but without table_name there is nothing to
    // return, and the list stays empty.
    if (!name)
        return;
    for (int row = 0; row < tables->recordCount(); ++row) {
        const QString table = tables->valueAt(row, name).toString();
        const QString text = description ? tables->valueAt(row, description).toString() : QString();
        // Description "Sales" of table "tickets" shows as "Sales (tickets)"; an empty or identical
        // description shows the name alone.
        auto *item = new QListWidgetItem(text.isEmpty() || text == table ? table : QStringLiteral("%1 (%2)").arg(text, table), ListTicketTables);
        item->setData(Qt::UserRole, table);
    }
}

QString TFormDestinationTable::GetTableName() const
{
    const QListWidgetItem *item = ListTicketTables->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

void TFormDestinationTable::SetTableName(const QString &tableName)
{
    // Case is ignored, so "Tickets" selects "tickets". A name that is not listed leaves the
    // selection as it was.
    for (int i = 0; i < ListTicketTables->count(); ++i)
        if (ListTicketTables->item(i)->data(Qt::UserRole).toString().compare(tableName, Qt::CaseInsensitive) == 0)
            ListTicketTables->setCurrentRow(i);
}

QString TFormDestinationTable::Choose(const QString &current)
{
    TFormDestinationTable form;
    form.SetTableName(current);
    return form.exec() == QDialog::Accepted ? form.GetTableName() : QString();
}
