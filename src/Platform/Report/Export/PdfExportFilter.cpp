/*
 * Settles which PDF file a report goes to and has the engine write it. The path comes from the
 * filter's own fields or from the file dialog, ReportEngine::exportToPdf does the writing, and the
 * result may be opened afterwards. The free functions for proposing and asking can be used without
 * a filter.
 */
#include "Platform/Report/Export/PdfExportFilter.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "Platform/Ui/Dialogs/FileDialog.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"

namespace Report {

PdfExportFilter::PdfExportFilter(QObject *parent) : QObject(parent) {}

void ReportEngine::setPdfExport(PdfExportFilter *filter)
{
    m_pdfExport = filter;
}

PdfExportFilter *ReportEngine::pdfExport() const
{
    // The cast gives null when no filter is set, so callers have to test the result.
    return qobject_cast<PdfExportFilter *>(m_pdfExport.data());
}

QString PdfExportFilter::targetPath() const
{
    if (FileName.isEmpty() || QDir::isAbsolutePath(FileName) || DefaultPath.isEmpty())
        return FileName;
    return QDir(DefaultPath).filePath(FileName);
}

QString ProposedPdfPath(const QString &reportName)
{
    // A name that is empty or all blanks becomes "Report", which keeps the file from being called
    // just ".pdf".
    const QString name = reportName.trimmed().isEmpty() ? QStringLiteral("Report") : reportName.trimmed();
    return QDir(Ui::FileDialog::DocumentsFolder()).filePath(name + QStringLiteral(".pdf"));
}

QString AskForPdfFile(const QString &proposedPath, QWidget *over)
{
    Ui::FileDialog dialog(Ui::FileDialog::Mode::Save, QStringLiteral("PdfExportDialog"), nullptr);
    dialog.setTitle(PdfExportFilter::tr("Export PDF"));
    dialog.setFilter(PdfExportFilter::tr("PDF files (*.pdf)") + QStringLiteral("|*.pdf"));
    dialog.setDefaultExt(QStringLiteral("pdf"));
    dialog.setInitialDir(QFileInfo(proposedPath).absolutePath());
    dialog.setFileName(QFileInfo(proposedPath).fileName());
    // An empty result means the dialog was cancelled; exportReport relies on that.
    return dialog.execute(over) ? dialog.fileName() : QString();
}

QString PdfExportFilter::proposedPath(const ReportEngine &report) const
{
    const QString target = targetPath();
    if (target.isEmpty())
        return ProposedPdfPath(report.reportName());
    // A target still without a full path, such as "a.pdf", is placed in the documents folder, not
    // in the program's working folder.
    return QDir::isAbsolutePath(target) ? target : QDir(Ui::FileDialog::DocumentsFolder()).filePath(target);
}

bool PdfExportFilter::exportReport(ReportEngine &report, QString *error)
{
    QString path = targetPath();
    if (ShowDialog) {
        path = AskForPdfFile(proposedPath(report));
        if (path.isEmpty()) {
            // Clearing the reason lets the caller tell a cancel from a failure, even if the string
            // held something before.
            if (error)
                error->clear();
            return false;
        }
        // Set before the writing, so that a failure message built from targetPath() names the file
        // just chosen. The choice stays as the next proposal even when the export fails.
        FileName = path;
    }
    if (path.isEmpty()) {
        if (error)
            *error = tr("No file name is set for the PDF.");
        return false;
    }
    // A failed file write comes back as false with its reason; other exceptions pass through to
    // the caller.
    if (!report.exportToPdf(path, Info, error))
        return false;
    // Without the dialog the path may be relative, so it is made absolute for the URL. The outcome
    // of opening is not looked at: the export has succeeded by then.
    if (OpenAfterExport)
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    return true;
}

// A cancel returns false without a dialog. The path and the reason are filled into the message in
// one step, so a "%2" in a file name does no harm.
bool PdfExportFilter::exportReportTellingFailure(ReportEngine &report)
{
    try {
        QString error;
        if (exportReport(report, &error))
            return true;
        // The reason follows the file: "the disk is full" tells the operator what to do.
        if (!error.isEmpty())
            Ui::MessageDlg(QStringLiteral("PDF export failed.\n\n%1\n\n%2").arg(QDir::toNativeSeparators(targetPath()), error),
                           Ui::MsgDlgType::Error, Ui::mbOK);
    } catch (const std::exception &error) {
        Ui::MessageDlg(QString::fromUtf8(error.what()), Ui::MsgDlgType::Error, Ui::mbOK);
    }
    return false;
}

} // namespace Report
