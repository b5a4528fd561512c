// The Generic industry's terminal: Print writes one complete ticket against the truck's stored
// tare, reads its serial number back and prints it with the printing columns of its ticket
// table, with a PDF file when the table asks for one.
#include "Unattended/GenericTerminal/Screens/FrameUnattendedTouchXARN.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "Database/DMDatabase.h"
#include "Database/ListsReadBeside.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Database/Log/DMLog.h"
#include "Database/SideSessionWork.h"
#include "Devices/Scale/DMScale.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Report/Export/PdfExportFilter.h"
#include "Platform/Report/Engine/ReportPrinters.h"
#include "Platform/Sys/Desktop/SystemSounds.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Dialogs/WorkBeside.h"
#include "Platform/Ui/Navigation/WizardControl.h"
#include "Reports/Tickets/DMReportCustomTicket.h"
#include "Reports/PdfFileNameFormat.h"
#include "Reports/Tickets/TicketPdfFacts.h"
#include "Tickets/Data/Reactions/VdWeightFieldManager.h"
#include "Tickets/Data/Writing/TicketInsert.h"
#include "Tickets/Data/Writing/TicketSaveFailure.h"
#include "Tickets/Data/Writing/TicketSerialByUuid.h"
#include "Reports/Printers/FirstPrintRow.h"
#include "Tickets/ModuleParts/TicketPrinterRow.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Unattended/Common/Data/DMUnattended.h"

using namespace UnattendedLists;
namespace Row = TicketPrinterRow;

namespace {

QString textOf(const Data::Dataset *list, const char *column)
{
    return CurrentValue(list, QString::fromLatin1(column)).toString();
}

int integerOf(const Data::Dataset *list, const char *column)
{
    const QVariant value = CurrentValue(list, QString::fromLatin1(column));
    return value.isNull() ? 0 : value.toInt();
}

void setText(Data::Query &row, const char *column, const QString &text)
{
    row.fieldByName(QString::fromLatin1(column))->setAsString(text);
}

// A print failure's message as the reason the driver reads ("the ticket layout ... is missing").
QString reasonOf(const std::exception &error)
{
    QString why = QString::fromUtf8(error.what()).trimmed();
    while (why.endsWith(QLatin1Char('.')))
        why.chop(1);
    if (!why.isEmpty())
        why[0] = why[0].toLower();
    return why.isEmpty() ? QStringLiteral("the print failed") : why;
}

} // namespace

// The wizard's panel, the terminal's message area: an alert would lie over Print, Next and Cancel.
void TFrameUnattendedTouchXARN::ShowWeighingNotice(const QString &text)
{
    dxWizardControl1->setInfoPanelCaption(QString(text).replace(QStringLiteral("\r\n\r\n"), QStringLiteral(" ")));
}

void TFrameUnattendedTouchXARN::ActionPrintExecute()
{
    // A reading in motion is waited out; the settled reading prints.
    if (!WeightSettled(QStringLiteral("ActionPrintExecute"), [this] { ActionPrintExecute(); }))
        return;
    // A pound reading is no kilogram weight, a silent, net or empty scale no weighing.
    if (!JudgeWeight(QStringLiteral("ActionPrintExecute")))
        return;
    // 1, 2.
    const qint32 weight = FDMScale->GetWeight();
    const qint32 tare = integerOf(FDMUnattended->QueryTruck, "tare");
    if (RefuseGrossBelowTare(QStringLiteral("ActionPrintExecute"), weight, tare))
        return;
    // 3, 4. A second tap cannot start another completion while this one runs.
    ActionPrint->setEnabled(false);
    SetSaveButtonsEnabled(false);
    // What fails here is told in the panel, not in an alert over the driver's buttons.
    const TDMDatabase::ErrorsToldByCaller told(DMDatabase);
    try {
        // A row written in this cycle is printed again, never written twice.
        if (FCycleSerialNumber == 0) {
            QString tableName;
            FCycleSerialNumber = writeTicket(weight, tare, tableName);
            FCycleTable = tableName;
            FLastSerialNumber = FCycleSerialNumber;
            FLastTicketTable = tableName;
        } else {
            FLastSerialNumber = FCycleSerialNumber;
            FLastTicketTable = FCycleTable;
        }
        // 11.
        setReprintEnabled(FLastSerialNumber > 0);
        // 12.
        locateRegisterRow(FCycleTable);
        PrintTicket(FLastSerialNumber);
        // 13.
        cxGroupBoxTicketPreview->hide();
        // The driver reads what became of the print, not that it printed whatever happened.
        cxLabelTicketPrinted->setText(PrintedText());
        cxGroupBoxTicketPrinted->show();
        dxWizardControl1->setInfoPanelCaption(cxLabelTicketPrinted->text());
        TimerClearTicketPrinted->start();
    } catch (const std::exception &error) {
        // Print tries again: the row when none was stored, else its print.
        ActionPrint->setEnabled(true);
        SetSaveButtonsEnabled(true);
        FDMUnattended->LeaveTicketInsert(TicketSaveFailure::IsConnectionLost(error, DMDatabase ? DMDatabase->GetConnection() : nullptr));
        logFailure(QStringLiteral("ActionPrintExecute"),
                   FCycleSerialNumber > 0 ? QStringLiteral("The ticket %1 was stored but not printed.").arg(FCycleSerialNumber)
                                          : QStringLiteral("The ticket was not stored."),
                   QString::fromUtf8(error.what()));
        if (FCycleSerialNumber > 0)
            tellStoredNotPrinted(error);
        else
            ShowWeighingNotice(NotStoredText(TicketSaveFailure::IsConnectionLost(error, DMDatabase ? DMDatabase->GetConnection() : nullptr)));
    }
}

// The page and what the driver chose stay: Print stores the ticket once the server takes it.
QString TFrameUnattendedTouchXARN::NotStoredText(bool connectionLost)
{
    if (connectionLost)
        return tr("Your Ticket was not stored: the connection to the server was lost.\r\n\r\nPlease tap Print again in a moment.");
    return tr("Your Ticket was not stored.\r\n\r\nPlease see the scale office.");
}

// The ticket is stored but its print stopped: the driver reads so on the status line, and Print
// tries again.
void TFrameUnattendedTouchXARN::tellStoredNotPrinted(const std::exception &error)
{
    FPrintOutcome.addReason(reasonOf(error));
    const QString words = FPrintOutcome.kind() == PrintOutcome::Kind::NotPrinted
                              ? FPrintOutcome.sentence(tr("Ticket")) + tr(" Please see the scale office.")
                              : PrintedText();
    cxLabelTicketPrinted->setText(words);
    dxWizardControl1->setInfoPanelCaption(words);
}

// Steps 5 to 10: the row, posted through the insert dataset and read back by its identifier.
int TFrameUnattendedTouchXARN::writeTicket(qint32 weight, qint32 tare, QString &tableName)
{
    Data::Dataset *truck = FDMUnattended->QueryTruck;
    Data::Dataset *order = FDMUnattended->QueryOrder;
    Data::Dataset *item = FDMUnattended->QueryOrderItem;
    // An item without a ticket table writes to the site's default table.
    tableName = textOf(item, "ticket_table");
    if (tableName.isEmpty())
        tableName = FWeighOutSettings->DefaultTicketTable;
    // A lot that names no unit is weighed in the site's default ticket unit, as at the other
    // stations and the operator's screens.
    const QString lotUnit = textOf(item, "ticket_unit");
    const QString unit = lotUnit.isEmpty() ? FWeighOutSettings->DefaultTicketUnit : lotUnit;
    double factor1 = 0.0, factor2 = 0.0;
    Data::Query *units = FDMUnattended->FDQueryMeasurementUnit;
    if (!units->isActive())
        units->open();
    if (!unit.isEmpty() && units->locate(QStringLiteral("unit_id"), unit, Data::LocateOption::CaseInsensitive)) {
        factor1 = units->fieldByName(QStringLiteral("conversion_factor_1"))->asFloat();
        factor2 = units->fieldByName(QStringLiteral("conversion_factor_2"))->asFloat();
    }
    const qint32 net = weight - tare;

    Data::Query &row = *FDMUnattended->QueryTicketInsert;
    if (!DMDatabase)
        throw VdError(QStringLiteral("There is no database connection."));
    const QString uuid = DMDatabase->NewGuid().toString();
    TicketInsert::OpenEmpty(&row, tableName);
    row.append();
    setText(row, "ml_uuid", uuid);
    row.fieldByName(QStringLiteral("ticket_date"))->setAsDateTime(QDateTime::currentDateTime());
    setText(row, "truck_id", textOf(truck, "truck_id"));
    setText(row, "vehicle_type", textOf(truck, "vehicle_type"));
    row.fieldByName(QStringLiteral("manual_tare"))->setAsInteger(integerOf(truck, "manual_tare"));
    // The time the stored tare was taken; none stays none.
    row.fieldByName(QStringLiteral("time_in"))->setValue(CurrentValue(truck, QStringLiteral("tare_date")));
    setText(row, "customer_id", textOf(order, "customer_id"));
    setText(row, "contract_id", textOf(order, "contract_id"));
    setText(row, "company_id", textOf(order, "company_id"));
    setText(row, "item", textOf(item, "item"));
    setText(row, "material_code", textOf(item, "material_code"));
    setText(row, "ticket_unit", unit);
    row.fieldByName(QStringLiteral("manual_gross"))->setAsInteger(0);
    row.fieldByName(QStringLiteral("gross"))->setAsInteger(weight);
    row.fieldByName(QStringLiteral("tare"))->setAsInteger(tare);
    row.fieldByName(QStringLiteral("net"))->setAsInteger(net);
    row.fieldByName(QStringLiteral("conversion_factor_1"))->setAsFloat(factor1);
    row.fieldByName(QStringLiteral("conversion_factor_2"))->setAsFloat(factor2);
    row.fieldByName(QStringLiteral("ticket_net"))->setAsInteger(TVdWeightFieldManager::TicketUnitWeight(factor1, net));
    row.fieldByName(QStringLiteral("ticket_tare"))->setAsInteger(TVdWeightFieldManager::TicketUnitWeight(factor1, tare));
    // Read back in the store's own work: a computer that takes the table just after the store
    // does not hold the station.
    int serial = 0;
    FDMUnattended->PostTicketRow(row, [&](TSideWork &work) { serial = ReadSerialNumberByUuid(&work.Connection, tableName, uuid); });
    TicketInsert::Done(&row);
    if (serial <= 0)
        throw VdError(QStringLiteral("The stored ticket was not found again."));
    return serial;
}

// Read afresh for each print, so a change the office makes to the printing columns counts at once.
void TFrameUnattendedTouchXARN::locateRegisterRow(const QString &tableName)
{
    if (!FRegister) {
        FRegister = std::make_unique<Data::Query>();
        FRegister->setConnection(DMDatabase->GetConnection());
        FRegister->setSql(FDMUnattended->FDQueryTicketNumber->sql());
        FRegister->updateOptions().readOnly = true;
    }
    FRegister->close();
    OpenBesideTheWindow(*FRegister, QStringLiteral("Reading the ticket tables..."), TApplyBeside::NoProgressWindow);
    if (!FRegister->locate(QStringLiteral("table_name"), tableName, Data::LocateOption::CaseInsensitive))
        throw VdError(QStringLiteral("The ticket table \"%1\" is not registered.").arg(tableName));
    FRegisterRow = FRegister.get();
}

// The printing columns: the register row's, while it names a layout; else (a new site, whose
// register names none) this computer's ticket printer row of the table for outbound tickets, made
// by the first print, so that a new site prints without anyone choosing a file.
const Data::Dataset *TFrameUnattendedTouchXARN::printingRow(const QString &tableName)
{
    const Data::Dataset *registerRow = FRegisterRow ? FRegisterRow : FDMUnattended->FDQueryTicketNumber;
    if (!Row::Text(registerRow, "report_file_name").isEmpty())
        return registerRow;
    if (FirstPrintRow::Ensure(tableName, FirstPrintRow::StationOperations))
        logFailure(QStringLiteral("PrintTicket"), QStringLiteral("A ticket printer row was made for this computer."), tableName);
    Data::Dataset *rows = DMLookupTables ? DMLookupTables->FDMemTableTicketPrinter : nullptr;
    if (rows && rows->isActive())
        for (rows->first(); !rows->eof(); rows->next())
            if (Row::Text(rows, "table_name").compare(tableName, Qt::CaseInsensitive) == 0 && (Row::Integer(rows, "ticket_operation") & 2) != 0)
                return rows;
    return registerRow;
}

bool TFrameUnattendedTouchXARN::PrintTicket(int serialNumber)
{
    // What the print reads again (the printer rows, whose register another computer may hold) is
    // waited for without a window: nobody at the station would press its Cancel.
    const Ui::NoProgressWindows nobodyToCancel;
    FPrintOutcome = PrintOutcome();
    const Data::Dataset *registerRow = FRegisterRow ? FRegisterRow : FDMUnattended->FDQueryTicketNumber;
    if (!registerRow->isActive() || registerRow->isEmpty())
        throw VdError(QStringLiteral("No ticket table is registered."));
    TDMReportCustomTicket &report = *FDMReportCustomTicket;
    // Nobody stands at a terminal to cancel the ticket's read.
    report.SelectProgressAfterMs = TApplyBeside::NoProgressWindow;
    // 1, 2.
    const QString table = Row::Text(registerRow, "table_name");
    const Data::Dataset *rows = printingRow(table);
    const QString layout = Row::LayoutPath(rows);
    // Nobody at a terminal can choose a layout: a missing one fails the print (the row is
    // stored, and Print tries again), never asks for a file.
    if (Row::Text(rows, "report_file_name").isEmpty())
        throw VdError(QStringLiteral("No ticket layout is set up for %1.").arg(table));
    if (!QFileInfo(layout).isFile())
        throw VdError(QStringLiteral("The ticket layout %1 is missing.").arg(QDir::toNativeSeparators(layout)));
    report.LoadTicketFormat(layout);
    // 3. A printer of another letter case is the same queue; one that is not installed is told.
    const QString wanted = Row::Text(rows, "printer_name");
    QString printer = wanted;
    bool installed = false;
    const QStringList queues = Report::ReportPrinters();
    for (const QString &queue : queues)
        if (!wanted.isEmpty() && queue.compare(wanted, Qt::CaseInsensitive) == 0) {
            printer = queue;
            installed = true;
            break;
        }
    report.SetPrinterName(printer);
    report.SetShowPrintDialog(false);
    report.SetCopies(Row::Integer(rows, "copies"));
    report.SetPrintMode(uint8_t(Row::Integer(rows, "report_print_mode") & 0xFF));
    report.SetPrintOnSheet(Row::Integer(rows, "report_print_on_sheet"));
    // 4, 5.
    if (installed) {
        const bool preview = FWeighOutSettings->PreviewTickets.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0;
        // A print the printer did not take is raised: the row is stored and Print tries again.
        report.PrintTicket(table, serialNumber, preview, 1);
        if (preview)
            FPrintOutcome.addPreviewed();
        else
            FPrintOutcome.addPrinted();
    } else {
        report.SelectTicket(table, serialNumber);
        FPrintOutcome.addReason(PrintOutcome::MissingPrinterReason(queues, wanted));
    }
    // 6.
    if (Row::Integer(rows, "pdf_write") != 0)
        writePdf(rows, table, serialNumber);
    // 7.
    setReprintEnabled(true);
    return FPrintOutcome.kind() != PrintOutcome::Kind::NotPrinted;
}

QString TFrameUnattendedTouchXARN::PrintedText() const
{
    return FPrintOutcome.sentence(tr("Ticket")) + tr(" Please move off scale.");
}

void TFrameUnattendedTouchXARN::writePdf(const Data::Dataset *rows, const QString &tableName, int serialNumber)
{
    // Beside the window: just after the store another computer may take the ticket table, and
    // the station goes on answering its card reader and signals.
    const QVariant number = ReadTicketNumberBesideTheWindow(*DMDatabase->GetConnection(), tableName, serialNumber, TApplyBeside::NoProgressWindow);
    bool whole = false;
    const int ticketNumber = number.toInt(&whole);
    if (!whole)
        throw VdError(QStringLiteral("The ticket %1 has no ticket number.").arg(serialNumber));
    // The operator's format is filled with the number alone; one it does not understand gives
    // the usual name, so no ticket's file overwrites another's.
    const QString name = WithPdfExtension(FormatPdfFileName(Row::Text(rows, "pdf_file_name_format"), ticketNumber));
    TDMReportCustomTicket &report = *FDMReportCustomTicket;
    report.SetPDFPath(Row::Text(rows, "pdf_folder"));
    report.frxPDFExport1->OpenAfterExport = false;
    NameTicketPdf(*report.frxPDFExport1, name);
    report.frxPDFExport1->Info.subject = name;
    report.frxPDFExport1->Info.title = name;
    if (!report.ExportPDF())
        throw VdError(QStringLiteral("The PDF file %1 was not written.").arg(name));
    FPrintOutcome.addPdf(report.GetPDFFileName());
}

void TFrameUnattendedTouchXARN::SetSaveButtonsEnabled(bool enabled)
{
    for (Ui::WizardControl::Button kind :
         {Ui::WizardControl::Button::Cancel, Ui::WizardControl::Button::Back, Ui::WizardControl::Button::Next, Ui::WizardControl::Button::Finish})
        dxWizardControl1->button(kind)->setEnabled(enabled);
}

// A failure the driver is not shown: a line in the process log and an entry in the
// application log, for the office.
void TFrameUnattendedTouchXARN::TellFailure(const QString &part, const QString &why)
{
    logFailure(part, QStringLiteral("Failed"), why);
}

void TFrameUnattendedTouchXARN::logFailure(const QString &routine, const QString &what, const QString &why)
{
    // One line each: an engine's message may run over several.
    AddProcessLog(QStringLiteral(": %1: %2 %3").arg(routine, what, why.simplified()));
    Log(routine + QStringLiteral("()"), what, why.left(255));
}
