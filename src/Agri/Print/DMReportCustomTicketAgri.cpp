/*
 * Turns a choice of tickets into the text of one query, reads it, prepares the report from it and
 * hands the result to m_datasets for preview or printing. The choice lives in FDQueryTicket
 * itself, in the macros table_name and where_clause and the serial number parameter or list, and
 * later calls compare those values to tell whether the same tickets are asked for again. A layout
 * has to be loaded with LoadTicketFormat before anything is selected for output, and PrintPrepared
 * relies on an earlier call having prepared the report. Printer options stay in frxReport1 from
 * job to job, while paper bins are kept by name and turned into numbers for the current printer
 * when needed.
 */
#include "Agri/Print/DMReportCustomTicketAgri.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

#include "Database/ListsReadBeside.h"
#include "Database/ReadsAhead.h"
#include "Helper/Ui/MenuImages.h"
#include "Helper/Services/DMSystem.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Report/Layout/Layout.h"
#include "Platform/Report/Engine/ReportEngine.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Dialogs/FileDialog.h"
#include "Reports/Printers/DMPrinter.h"
#include "Reports/TicketFormatChooser.h"
#include "Reports/Printers/TicketPrinterDefaults.h"
#include "Reports/Tickets/TicketReportDatasets.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Tickets/Tables/TicketTableFamily.h"
#include "Platform/Ui/Core/ActionRoutine.h"

namespace {

const QString ModuleFolder = QStringLiteral("DMReportTicketAgri");
const QString TableName = QStringLiteral("table_name");
const QString WhereClause = QStringLiteral("where_clause");
const QString SerialNumber = QStringLiteral("serial_number");
const QString SerialNumberList = QStringLiteral("serial_number_list");
// SelectTicket also compares the macro with this text to recognise a one-ticket selection, so the
// query must be given exactly this constant.
const QString OneTicketWhere = QStringLiteral("WHERE serial_number = :serial_number");
const QString ListWhere = QStringLiteral("WHERE serial_number IN (&serial_number_list) ORDER BY serial_number");

// Serial numbers come from rows the operator chose; only whole numbers reach the statement.
QList<qint64> SerialNumbers(const QStringList &entries)
{
    // Spaces around an entry are accepted: " 1042 " gives 1042. An empty entry or "12a" fails the
    // conversion and ends the whole call, so no partial list is returned. Order and duplicates are
    // kept as given.
    QList<qint64> numbers;
    for (const QString &entry : entries) {
        bool ok = false;
        const qint64 number = entry.trimmed().toLongLong(&ok);
        if (!ok)
            throw VdError(QStringLiteral("\"%1\" is not a ticket serial number.").arg(entry));
        numbers << number;
    }
    return numbers;
}

// Writes the numbers as the list macro's value is expected to read, 7 and 12 becoming "7, 12", so
// that PrintTicketList can compare the two. The order counts: "12, 7" is another text although the
// statement sorts the tickets itself.
QString ListText(const QList<qint64> &numbers)
{
    QStringList texts;
    for (qint64 number : numbers)
        texts << QString::number(number);
    return texts.join(QStringLiteral(", "));
}

} // namespace

// Newest means the highest serial number, not the latest date. The subquery names its table
// through the same macro as the main query, so both look at one table; in an empty table MAX gives
// null and no row matches.
QString TDMReportCustomTicketAgri::NewestTicketWhere()
{
    return QStringLiteral("WHERE serial_number = (SELECT MAX(serial_number) FROM {IF ASA}\"dba\".{FI}{IF MSSQL}\"dba\".{FI}\"&table_name\")");
}

TDMReportCustomTicketAgri::TDMReportCustomTicketAgri(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DMReportCustomTicketAgri"));
    ReportFolder = QDir(TDMFolderUtils().GetDataFolder()).filePath(QStringLiteral("Report"));
    createReport();
    createExports();
    createQueries();
    // The address of PrintAction is passed, not its present value, which is still null here. An
    // action given later through SetPrintAction is therefore found without connecting again.
    m_datasets->connectPrintActionEvents(frxPDFExport1, &PrintAction);
    TicketReportDatasets::LoadMailExportSettings(frxMailExport1);
    m_datasets->bindConnection();
    mapIntegersOnPostgres();
    TicketReportDatasets::LoadScripts(ModuleFolder, {FDQueryAttachment, FDQueryCashSale, FDQueryCompanyInfo, FDQueryContainer,
                                                     FDQueryContract, FDQueryContractItem, FDQueryCustomer, FDQueryHaulRate,
                                                     FDQueryTruck, FDQueryTicket});
}

// The body runs before m_datasets is destroyed and before QObject deletes its children, so the
// connection is cut while everything the slots use still exists.
TDMReportCustomTicketAgri::~TDMReportCustomTicketAgri()
{
    // The related queries must not hear the ticket query close while the module goes.
    disconnect(FDQueryTicket, nullptr, this, nullptr);
}

void TDMReportCustomTicketAgri::createReport()
{
    frxReport1 = new Report::ReportEngine(this);
    frxReport1->setObjectName(QStringLiteral("frxReport1"));
    frxReport1->printOptions().printer = QStringLiteral("Default");
    frxReport1->printOptions().printOnSheet = 0;
    frxReport1->previewOptions().maximized = true;
    connect(frxReport1, &Report::ReportEngine::printPage, this, &TDMReportCustomTicketAgri::frxReport1PrintPage);
    OpenDialog = new Ui::FileDialog(Ui::FileDialog::Mode::Open, QStringLiteral("OpenDialog"), this);

    ActionList1 = new Ui::ActionList(QStringLiteral("ActionList1"), this);
    if (MenuImages)
        ActionList1->setImages(MenuImages->MainMenu);
    ActionReportDesigner = ActionList1->add(QStringLiteral("ActionReportDesigner"), QStringLiteral("Report Designer..."),
                                            QStringLiteral("Report Designer..."), 179);
    Ui::ConnectShowingErrors(ActionReportDesigner, this, &TDMReportCustomTicketAgri::ActionReportDesignerExecute);
}

void TDMReportCustomTicketAgri::ActionReportDesignerExecute()
{
    DesignTicket(TicketPrinterDefaults::DefaultTicketTable(), -1);
}

// ---- Ticket Format ----

void TDMReportCustomTicketAgri::LoadTicketFormat(const QString &fileName)
{
    // The requested path is stored before the operator is asked, so it is already the current
    // format during the dialog and remains so if that call throws.
    TicketFormatFile = fileName;
    TicketFormatFile = AskFormatFileQuietly(GetDMSystem()->OpenDialog1, fileName, ReportFolder,
                                            QStringLiteral("Select a Ticket Format"));
    // Loading clears the report first: a format that is still missing leaves no layout, and
    // the hidden pages of a list print are back.
    frxReport1->clear();
    // An empty path or a folder is not a file either. The report then stays cleared, and
    // requireLayout refuses the next output with this path in its message.
    if (QFileInfo(TicketFormatFile).isFile())
        frxReport1->loadFromFile(TicketFormatFile);
    // The bins belong to the page objects, which a load replaces, so the remembered bin names have
    // to be applied to the new first page.
    setBinsOnFirstPage();
}

// A layout without report pages counts as missing too. The selecting methods call this before they
// open the ticket query, so a missing format is reported without waiting for a read.
void TDMReportCustomTicketAgri::requireLayout() const
{
    if (frxReport1->layout() && !frxReport1->layout()->reportPages().empty())
        return;
    throw VdError(QStringLiteral("The Ticket Format file \"%1\" does not exist, so the ticket cannot be printed.\n\n"
                                 "Choose the Ticket Format in the Ticket Printer editor.")
                      .arg(QDir::toNativeSeparators(TicketFormatFile)));
}

// ---- Selection ----

void TDMReportCustomTicketAgri::ensureSerialParam()
{
    if (!FDQueryTicket->findParam(SerialNumber))
        FDQueryTicket->params().add(SerialNumber, Data::FieldType::Integer);
}

void TDMReportCustomTicketAgri::setTableName(const QString &tableName)
{
    FDQueryTicket->macroByName(TableName).setAsIdentifier(tableName);
}

// Leaves the query closed with its selection complete: selectOne opens it afterwards, and
// ReadAheadOfTicket hands it to the trip instead.
void TDMReportCustomTicketAgri::setUpOne(const QString &tableName, int serialNumber)
{
    FDQueryTicket->close();
    FDQueryTicket->macroByName(WhereClause).setAsRaw(OneTicketWhere);
    ensureSerialParam();
    FDQueryTicket->paramByName(SerialNumber).setAsInteger(serialNumber);
    setTableName(tableName);
}

void TDMReportCustomTicketAgri::selectOne(const QString &tableName, int serialNumber)
{
    setUpOne(tableName, serialNumber);
    // Beside the window: right after a store another computer may take the ticket table.
    OpenBesideTheWindow(*FDQueryTicket, QStringLiteral("Reading the ticket..."));
}

void TDMReportCustomTicketAgri::SelectTicket(const QString &tableName, int serialNumber)
{
    TicketTableFamily::CheckTableName(tableName);
    requireLayout();
    ensureSerialParam();
    // A closed query is read again even where its selection stands: set up ahead of its read,
    // or closed once its job was sent.
    const bool unchanged = FDQueryTicket->isActive() && FDQueryTicket->macroByName(TableName).value() == tableName
                           && FDQueryTicket->macroByName(WhereClause).value() == OneTicketWhere
                           && FDQueryTicket->paramByName(SerialNumber).asInteger() == serialNumber;
    // Asking twice for ticket 1042 of one table reads it once, but the report is prepared both
    // times, so a changed layout or option still takes effect.
    if (!unchanged)
        selectOne(tableName, serialNumber);
    frxReport1->printOptions().pageNumbers.clear();
    frxReport1->prepareReport(true);
}

void TDMReportCustomTicketAgri::ReadAheadOfTicket(TReadsAhead &ahead, const QString &tableName, int serialNumber)
{
    TicketTableFamily::CheckTableName(tableName);
    // This closes the query, so SelectTicket later finds it inactive and goes through selectOne,
    // which sets the same table, condition and serial number again before opening.
    setUpOne(tableName, serialNumber);
    ahead.Add(*FDQueryTicket);
    TicketReportDatasets::RelatedReads related = TicketReportDatasets::RelatedReads::Of(*this);
    // The ticket's open here does not read the haul rates: neither does the trip.
    related.haulRate = nullptr;
    related.rowIdColumn = QStringLiteral("\"row_id\"");
    related.contractRowIdColumn = QStringLiteral("\"contract_row_id\"");
    m_datasets->readAheadOfRelated(ahead, tableName, related);
}

void TDMReportCustomTicketAgri::PrintTicket(const QString &tableName, int serialNumber, bool preview, int count)
{
    TicketTableFamily::CheckTableName(tableName);
    requireLayout();
    // Reads in every case, unlike SelectTicket, so changes stored since the last print of the same
    // ticket are picked up.
    selectOne(tableName, serialNumber);
    prepareAndOutput(preview, count, false);
}

void TDMReportCustomTicketAgri::PrintLastTicket(const QString &tableName, bool preview, int count)
{
    TicketTableFamily::CheckTableName(tableName);
    requireLayout();
    FDQueryTicket->close();
    // This condition differs from OneTicketWhere, so a SelectTicket that follows reads again, even
    // for the ticket just printed.
    FDQueryTicket->macroByName(WhereClause).setAsRaw(NewestTicketWhere());
    setTableName(tableName);
    OpenBesideTheWindow(*FDQueryTicket, QStringLiteral("Reading the ticket..."));
    prepareAndOutput(preview, count, false);
}

void TDMReportCustomTicketAgri::PrintTicketList(const QString &tableName, const QStringList &serialNumbers, bool preview, int)
{
    if (serialNumbers.isEmpty())
        return;
    // Converted first, so a bad entry raises its error while the query and its macros are still
    // untouched.
    const QList<qint64> numbers = SerialNumbers(serialNumbers);
    TicketTableFamily::CheckTableName(tableName);
    requireLayout();
    Data::Macro &list = FDQueryTicket->macros().add(SerialNumberList);
    const bool unchanged = FDQueryTicket->macroByName(TableName).value() == tableName
                           && FDQueryTicket->macroByName(WhereClause).value() == ListWhere && list.value() == ListText(numbers);
    if (!unchanged) {
        FDQueryTicket->close();
        FDQueryTicket->macroByName(WhereClause).setAsRaw(ListWhere);
        list.setAsIntegerList(numbers);
        setTableName(tableName);
        OpenBesideTheWindow(*FDQueryTicket, QStringLiteral("Reading the tickets..."));
    }
    // Has to come before the report is prepared, since pages are hidden in the layout and not in
    // the prepared result.
    hideExtraPages();
    prepareAndOutput(preview, 1, true);
}

void TDMReportCustomTicketAgri::hideExtraPages()
{
    // Page2, Page3 ... as long as the names go on; they stay hidden until a layout is loaded.
    for (int n = 2;; ++n) {
        auto *page = dynamic_cast<Report::Page *>(frxReport1->findObject(QStringLiteral("Page%1").arg(n)));
        // A name that is missing or belongs to another kind of object gives null and ends the
        // search, as does a data page. With Page1, Page2 and Page4, Page2 is hidden and Page4
        // stays visible.
        if (!page || page->dataPage)
            break;
        page->visible = false;
    }
}

// ---- Output ----

void TDMReportCustomTicketAgri::prepareAndOutput(bool preview, int count, bool thumbnails)
{
    // The options outlive a job, so page numbers left from an earlier one are removed before this
    // one is prepared.
    frxReport1->printOptions().pageNumbers.clear();
    frxReport1->prepareReport(true);
    m_datasets->output(preview, count, thumbnails);
}

bool TDMReportCustomTicketAgri::PrintPrepared(bool preview, int count)
{
    requireLayout();
    return m_datasets->output(preview, count, false);
}

// ---- Print options ----

void TDMReportCustomTicketAgri::SetPrinterName(const QString &name)
{
    // The name is kept in the engine's options alone, where GetPrinterName reads it back. Bins
    // already set on the layout are not worked out again here; frxReport1PrintPage does that with
    // the printer then chosen.
    frxReport1->printOptions().printer = name;
}

QString TDMReportCustomTicketAgri::GetPrinterName() const
{
    return frxReport1->printOptions().printer;
}

void TDMReportCustomTicketAgri::SetCopies(int copies)
{
    Copies = copies;
    frxReport1->printOptions().copies = copies;
}

void TDMReportCustomTicketAgri::SetPrintMode(uint8_t mode)
{
    PrintMode = mode;
    // The number is cast as it is, so callers pass a value that Report::PrintMode defines.
    frxReport1->printOptions().printMode = Report::PrintMode(mode);
}

void TDMReportCustomTicketAgri::SetPrintOnSheet(int paper)
{
    PrintOnSheet = paper;
    frxReport1->printOptions().printOnSheet = paper;
}

void TDMReportCustomTicketAgri::SetShowPrintDialog(bool show)
{
    ShowPrintDialog = show;
    frxReport1->printOptions().showDialog = show;
}

void TDMReportCustomTicketAgri::SetPrintAction(QAction *action)
{
    // Held in a QPointer, which turns null by itself when the owning screen deletes the action.
    PrintAction = action;
}

// ---- Paper bins ----

void TDMReportCustomTicketAgri::SetFirstPageBin(const QString &binName)
{
    FirstPageBin = binName;
    setBinsOnFirstPage();
}

void TDMReportCustomTicketAgri::SetOtherPagesBin(const QString &binName)
{
    OtherPagesBin = binName;
    setBinsOnFirstPage();
}

void TDMReportCustomTicketAgri::setBinsOnFirstPage()
{
    // Without a layout the bin names are merely remembered, and LoadTicketFormat applies them
    // after its load. Bins may therefore be set before or after the format.
    if (!frxReport1->layout())
        return;
    const std::vector<Report::Page *> pages = frxReport1->layout()->reportPages();
    if (pages.empty())
        return;
    pages.front()->bin = TicketReportDatasets::BinNumber(GetPrinterName(), FirstPageBin);
    pages.front()->binOtherPages = TicketReportDatasets::BinNumber(GetPrinterName(), OtherPagesBin);
}

void TDMReportCustomTicketAgri::frxReport1PrintPage(Report::PreparedPage *page, int)
{
    // Worked out for each page as it is printed, so a printer or bin changed after the report was
    // prepared still counts.
    page->bin = TicketReportDatasets::BinNumber(GetPrinterName(), FirstPageBin);
    page->binOtherPages = TicketReportDatasets::BinNumber(GetPrinterName(), OtherPagesBin);
}
