// The agricultural ticket report's PDF and mail exports, and its layout designer.
#include <QDir>
#include <QFileInfo>

#include "Database/ListsReadBeside.h"
#include "Helper/System/VersionHelpers.h"
#include "Platform/Report/Designer/LayoutDesigner.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Report/Export/MailExportFilter.h"
#include "Platform/Report/Export/PdfExportFilter.h"
#include "Platform/Report/Engine/ReportEngine.h"
#include "Platform/Sys/Program/VdError.h"
#include "Agri/Print/DMReportCustomTicketAgri.h"
#include "Reports/Tickets/TicketReportDatasets.h"
#include "Tickets/Tables/TicketTableFamily.h"

// Both filters are children of this module, which deletes them; the report is only told which ones
// to use. frxReport1 has to exist by now.
void TDMReportCustomTicketAgri::createExports()
{
    frxPDFExport1 = new Report::PdfExportFilter(this);
    frxPDFExport1->setObjectName(QStringLiteral("frxPDFExport1"));
    frxPDFExport1->Info.author = QStringLiteral("Vendrel");
    frxPDFExport1->Info.subject = QStringLiteral("Vendrel PDF Ticket");
    frxPDFExport1->Info.creator = GetProductNameAndVersion();
    frxReport1->setPdfExport(frxPDFExport1);

    frxMailExport1 = new Report::MailExportFilter(this);
    frxMailExport1->setObjectName(QStringLiteral("frxMailExport1"));
    frxMailExport1->UseMAPI = false;
    frxMailExport1->TimeOut = 60;
    frxMailExport1->ShowExportDialog = false;
    frxMailExport1->UseIniFile = true;
    frxMailExport1->Info.author = QStringLiteral("Vendrel");
    frxMailExport1->Info.subject = QStringLiteral("Vendrel PDF Ticket");
    frxMailExport1->Info.creator = GetProductNameAndVersion();
    frxReport1->setMailExport(frxMailExport1);
}

// Returns whether a file was written. Afterwards GetPDFFileName gives the name of that file, or an
// empty text after a failure.
bool TDMReportCustomTicketAgri::ExportPDF()
{
    requireLayout();
    // The name is that of a written file or none, so no caller mails or lists a file that an
    // earlier export left under that name.
    const QString target = frxPDFExport1->targetPath();
    if (!frxPDFExport1->exportReportTellingFailure(*frxReport1)) {
        frxPDFExport1->FileName.clear();
        return false;
    }
    // With the dialog shown the user may have chosen another name, so the filter's own is left
    // alone. Without it, the target noted before the export becomes a full path.
    if (!frxPDFExport1->ShowDialog)
        frxPDFExport1->FileName = QFileInfo(target).absoluteFilePath();
    return true;
}

// Builds the file name from PDFFileNameFormat and the number, and uses it as the document's title
// and subject too. Both stay on the filter for later exports, in place of the subject set in
// createExports.
bool TDMReportCustomTicketAgri::ExportPDFFormatted(int number)
{
    const QString name = TicketReportDatasets::FormatPdfName(PDFFileNameFormat, number);
    frxPDFExport1->FileName = name;
    frxPDFExport1->Info.subject = name;
    frxPDFExport1->Info.title = name;
    return ExportPDF();
}

void TDMReportCustomTicketAgri::SetPDFFileName(const QString &path)
{
    TicketReportDatasets::SetPdfPath(frxPDFExport1, path);
}

QString TDMReportCustomTicketAgri::GetPDFFileName() const
{
    return frxPDFExport1->FileName;
}

// A serial number of -1 stands for the newest ticket. The table name is checked before anything
// changes, as it becomes part of the query's text.
void TDMReportCustomTicketAgri::DesignTicket(const QString &tableName, int serialNumber)
{
    TicketTableFamily::CheckTableName(tableName);
    // A missing layout file is passed over here; it is reported only after the ticket has been
    // read.
    if (!TicketFormatFile.isEmpty() && QFileInfo(TicketFormatFile).isFile())
        frxReport1->loadFromFile(TicketFormatFile);
    // An open query already on this ticket is used as it is.
    Data::Macro &where = FDQueryTicket->macroByName(QStringLiteral("where_clause"));
    const QString clause = serialNumber == -1 ? NewestTicketWhere() : QStringLiteral("WHERE serial_number = :serial_number");
    // Has to come before the lookup below, which needs the parameter to exist.
    ensureSerialParam();
    Data::Param &serial = FDQueryTicket->paramByName(QStringLiteral("serial_number"));
    // Any difference closes the query, and its related queries with it. With ticket 120 open and
    // 121 asked for in the same table, clause and table match but the number does not, so it
    // closes. For -1 the number is not compared, as that clause is not chosen by it.
    if (where.value() != clause || FDQueryTicket->macroByName(QStringLiteral("table_name")).value() != tableName
        || (serialNumber != -1 && serial.asInteger() != serialNumber))
        FDQueryTicket->close();
    where.setAsRaw(clause);
    if (serialNumber != -1)
        serial.setAsInteger(serialNumber);
    setTableName(tableName);
    OpenBesideTheWindow(*FDQueryTicket, QStringLiteral("Reading the ticket..."));
    if (TicketFormatFile.isEmpty())
        throw VdError(QStringLiteral("No Ticket Format file name is set."));
    if (!QFileInfo(TicketFormatFile).isFile())
        throw VdError(QStringLiteral("The Ticket Format file \"%1\" does not exist.").arg(QDir::toNativeSeparators(TicketFormatFile)));
    // The file last opened or saved in the designer is the ticket format from now on.
    LoadTicketFormat(Report::LayoutDesigner::Design(TicketFormatFile, frxReport1));
}
