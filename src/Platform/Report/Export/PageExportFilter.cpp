/*
 * Runs an export from the file name to the written file, leaving the bytes themselves to the
 * subclass's write(). exportReport settles the path, checks that there is something to write and
 * replaces the file; exportReportTellingFailure wraps it for callers that want dialogs instead of
 * reasons and exceptions.
 */
#include "Platform/Report/Export/PageExportFilter.h"

#include <QDir>
#include <QFileInfo>

#include "Platform/Sys/Files/FileWriter.h"
#include "Platform/Ui/Dialogs/FileDialog.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"

namespace Report {

PageExportFilter::PageExportFilter(QObject *parent) : QObject(parent) {}

QString PageExportFilter::targetPath() const
{
    // A folder "/data" and the name "a.docx" give "/data/a.docx"; an absolute name ignores the
    // folder.
    if (FileName.isEmpty() || QDir::isAbsolutePath(FileName) || DefaultPath.isEmpty())
        return FileName;
    return QDir(DefaultPath).filePath(FileName);
}

bool PageExportFilter::exportReport(ReportEngine &report, QString *error)
{
    auto failed = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    QString path = targetPath();
    if (ShowDialog) {
        Ui::FileDialog dialog(Ui::FileDialog::Mode::Save, objectName() + QStringLiteral("Dialog"), this);
        dialog.setTitle(tr("Export to %1").arg(defaultExtension().toUpper()));
        dialog.setFilter(fileFilter());
        dialog.setDefaultExt(defaultExtension());
        dialog.setInitialDir(path.isEmpty() ? DefaultPath : QFileInfo(path).absolutePath());
        dialog.setFileName(QFileInfo(path).fileName());
        // The empty reason marks a cancel, which exportReportTellingFailure passes over without a
        // message.
        if (!dialog.execute())
            return failed(QString());
        path = dialog.fileName();
    }
    if (path.isEmpty())
        return failed(tr("No file name is set for the export."));
    if (report.preparedPages().empty())
        return failed(tr("The report has no prepared pages."));
    std::vector<PreparedPage> unprinted;
    // write() finishes before the file is touched, so when it raises, the file on disk and
    // FileName both stay as they were.
    Sys::WriteFileReplacing(path, write(report.pagesForFile(unprinted)));
    FileName = path;
    return true;
}

bool PageExportFilter::exportReportTellingFailure(ReportEngine &report)
{
    // exportReport lets exceptions from write() and the file writer through; they end here as a
    // message and false.
    try {
        QString error;
        if (exportReport(report, &error))
            return true;
        if (!error.isEmpty())
            Ui::MessageDlg(tr("Export failed.\n\n%1").arg(error), Ui::MsgDlgType::Error, Ui::mbOK);
    } catch (const std::exception &e) {
        Ui::MessageDlg(QString::fromUtf8(e.what()), Ui::MsgDlgType::Error, Ui::mbOK);
    }
    return false;
}

} // namespace Report
