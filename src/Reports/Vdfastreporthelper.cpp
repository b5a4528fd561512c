/*
 * Helpers that prepare report layouts and check layout files before the report engine uses them.
 * They keep no state of their own: each call acts on the objects passed in, on the engine's
 * printer list or on one file read from disk. An object name the layout lacks is passed over in
 * silence, so callers need not know which objects a layout holds.
 */
#include "Reports/Vdfastreporthelper.h"

#include <QFile>

#include "Platform/Data/Dataset.h"
#include "Platform/Report/ReportEngine.h"
#include "Platform/Report/ReportPrinters.h"
#include "Platform/Sys/VdError.h"
#include "Platform/Ui/MessageDialog.h"

const QString ReportFileFilter = QStringLiteral("FastReport files (*.fr3)|*.fr3|All files (*.*)|*.*");
const QString DefaultTicketFormatFile = QStringLiteral("default_ticket-2025.fr3");
const QString DefaultRetailTicketFormatFile = QStringLiteral("default_ticket_retail-2021.fr3");
const QString DefaultInvoiceFormatFile = QStringLiteral("Invoice-2026-2.fr3");
const QString DefaultRetailInvoiceFormatFile = QStringLiteral("Invoice-Retail-2026.fr3");

void SetReportFieldAliases(Data::Dataset *dataSet, Report::ReportDataset *reportDataSet)
{
    // Cleared first, so that an alias of a field the dataset no longer has cannot linger.
    reportDataSet->clearFieldAliases();
    for (int i = 0; i < dataSet->fieldCount(); ++i) {
        const Data::Field *field = dataSet->fields().at(i);
        reportDataSet->addFieldAlias(field->fieldName(), field->displayLabel());
    }
}

void SetReportObjectText(Report::ReportEngine *report, const QString &objectName, const QString &text)
{
    Report::Component *object = report->findObject(objectName);
    if (!object)
        return;
    // The kind decides the cast, because static_cast checks nothing itself.
    if (object->kind() == Report::ComponentKind::Memo)
        static_cast<Report::MemoObject *>(object)->text = text;
    else if (object->kind() == Report::ComponentKind::Barcode) {
        auto *barcode = static_cast<Report::BarcodeObject *>(object);
        barcode->text = text;
        barcode->expression.clear(); // the text set here is what it encodes
    }
}

void SetReportObjectVisible(Report::ReportEngine *report, const QString &objectName, bool visible)
{
    if (Report::Component *object = report->findObject(objectName))
        object->visible = visible;
}

void RefillReportPrinters()
{
    Report::FillReportPrinters();
}

bool IsValidReportFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw VdError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    QByteArray data = file.readAll();
    // The UTF-8 byte order mark goes first: trimmed() does not count it as white space, so the
    // header test below would fail on it.
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    const qsizetype start = data.indexOf('<');
    // Only white space may precede the declaration: "\r\n<?xml" gives start 2 and passes,
    // "abc<?xml" fails, and an empty file gives start -1 and fails.
    const bool header = start >= 0 && data.mid(start, 5) == "<?xml" && data.left(start).trimmed().isEmpty();
    if (!header)
        ShowInvalidReportFileMessage();
    return header;
}

void ShowInvalidReportFileMessage()
{
    Ui::MessageDlg(QStringLiteral("The file format is incorrect or the file has been corrupted."), Ui::MsgDlgType::Error, Ui::mbOK, 0);
}

void GetReportGroupHeaders(Report::ReportEngine *report, int pageIndex, std::vector<Report::Band *> &groupHeaders)
{
    const Report::Layout *layout = report->layout();
    if (!layout || pageIndex < 0 || pageIndex >= int(layout->pages.size()))
        return;
    // The page keeps ownership of its bands, so the pointers handed out are good only while the
    // layout keeps them.
    for (const auto &band : layout->pages[pageIndex]->bands)
        if (band->bandKind == Report::BandKind::GroupHeader)
            groupHeaders.push_back(band.get());
}
