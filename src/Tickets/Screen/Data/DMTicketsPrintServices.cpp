// The standard ticket module's small services: a stored ticket's date and number, the record
// inspector window, the match of a lookup editor's text and the allowed weight of the ticket's
// vehicles.
#include <QDialog>
#include <QVBoxLayout>

#include "Database/DMDatabase.h"
#include "Database/ReadsAhead.h"
#include "Database/RowsReadAlong.h"
#include "Database/SideSessionWork.h"
#include "Grids/RecordPopupDialog.h"
#include "Helper/Ui/FormHelpers.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Tickets/Screen/Data/DMTicketsPrintPrivate.h"
#include "Tickets/ModuleParts/LookupEditorBinding.h"
#include "Tickets/Tables/TicketTableFamily.h"

using namespace TicketsPrint;

namespace {

QString ticketColumnSql(const char *column, const QString &tableName, int serialNumber)
{
    TicketTableFamily::CheckTableName(tableName);
    return QStringLiteral("SELECT %1 FROM {IF ASA}\"dba\".{FI}{IF MSSQL}\"dba\".{FI}\"%2\" WHERE serial_number = %3")
        .arg(QLatin1String(column), tableName)
        .arg(serialNumber);
}

// One column of a stored ticket; a missing row or a null value raises.
QVariant ticketColumn(const char *column, const QString &tableName, int serialNumber)
{
    const QString sql = ticketColumnSql(column, tableName, serialNumber);
    // Read beside the window where it can be: right after a save another computer may take the
    // ticket table, and the window must not wait on it.
    Data::Connection &program = *DMDatabase->GetConnection();
    QVariant value;
    if (const std::optional<QVariant> ahead = TReadsAhead::ValueOf(sql))
        value = *ahead;
    else if (!ReadsGoBeside(program))
        value = program.execSQLScalar(sql);
    else if (!ReadBesideTheWindow(program, QStringLiteral("Reading"), QStringLiteral("Reading ticket %1...").arg(serialNumber),
                                  [&](TSideWork &work) { value = work.Connection.execSQLScalar(sql); }))
        throw Data::AbortError();
    if (value.isNull() || !value.isValid())
        throw VdError(QStringLiteral("Ticket %1 of %2 has no %3.").arg(serialNumber).arg(tableName, QLatin1String(column)));
    return value;
}

} // namespace

void TDMTicketsPrint::ReadAheadOfTicketDateAndNumber(TReadsAhead &ahead, const QString &tableName, int serialNumber)
{
    for (const char *column : {"ticket_date", "ticket_number"})
        ahead.AddValue(ticketColumnSql(column, tableName, serialNumber));
}

QDateTime TDMTicketsPrint::GetTicketDate(const QString &tableName, int serialNumber)
{
    const QVariant value = ticketColumn("ticket_date", tableName, serialNumber);
    const QDateTime date = value.toDateTime();
    if (!date.isValid())
        throw VdError(QStringLiteral("The date of ticket %1 of %2 is not a date: \"%3\".").arg(serialNumber).arg(tableName, value.toString()));
    return date;
}

int TDMTicketsPrint::GetTicketNumber(const QString &tableName, int serialNumber)
{
    const QVariant value = ticketColumn("ticket_number", tableName, serialNumber);
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!ok)
        throw VdError(QStringLiteral("The number of ticket %1 of %2 is not a number: \"%3\".").arg(serialNumber).arg(tableName, value.toString()));
    return number;
}

void TDMTicketsPrint::ShowInspectorDialog(const TInitVerticalGridProc &setUp, QObject *component, const QString &componentName)
{
    TInspectorDialog::call(setUp, component, componentName);
}

void TDMTicketsPrint::SetLookupEditorBinding(QWidget *edit, Ui::EditRepositoryItem *item, Data::DataSource *source, const QString &fieldName)
{
    LookupEditorBinding::Bind(edit, item, source, fieldName);
}

bool TDMTicketsPrint::LookupTextMatches(QWidget *edit)
{
    Ui::EditRepositoryItem *item = LookupEditorBinding::ItemOf(edit);
    if (!item || !LookupEditorBinding::Editing(edit))
        return false;
    Data::Dataset *list = item->listSource ? item->listSource->dataSet() : nullptr;
    const QString text = LookupEditorBinding::Text(edit);
    const bool matches = LookupEditorBinding::ListHolds(list, item->keyFieldNames, text);
    if (!matches && LookupEditorBinding::HasFocus(edit)) {
        if (Data::Field *field = LookupEditorBinding::FieldOf(edit))
            field->setAsString(text);
    }
    return matches;
}

int TDMTicketsPrint::GetAllowedWeight()
{
    if (!QueryTicketScratchPad->isActive())
        return 0;
    const std::pair<Data::DataSource *, const char *> vehicles[] = {
        {DataSourceTruckList, "truck_id"}, {DataSourceTrailer1List, "trailer_1"}, {DataSourceTrailer2List, "trailer_2"}};
    int allowed = 0;
    for (const auto &[source, column] : vehicles) {
        Data::Dataset *list = source->dataSet();
        Data::Field *field = QueryTicketScratchPad->findField(QString::fromLatin1(column));
        if (!list || !field || !LookupEditorBinding::ListHolds(list, QStringLiteral("truck_id"), field->asString()) || !list->findField(QStringLiteral("allowed")))
            continue;
        // The row of the vehicle itself: code may have written the key without moving the list.
        bool ok = false;
        const int value = list->lookup(QStringLiteral("truck_id"), field->asString(), QStringLiteral("allowed")).toString().toInt(&ok);
        allowed += ok ? value : 0;
    }
    return allowed;
}

// A ticket list is read beside the window where it can be: a save's or an event's read must not
// hold the window while another computer keeps the ticket table busy.
void TDMTicketsPrint::refreshQuietly(Data::Dataset *dataset)
{
    const Data::ControlsDisabled quiet(dataset);
    auto *query = qobject_cast<Data::Query *>(dataset);
    if (query && query->connection() && ReadsGoBeside(*query->connection())) {
        RefreshBesideTheWindow(*query, QStringLiteral("Reading the tickets again..."));
        return;
    }
    dataset->refresh();
}
