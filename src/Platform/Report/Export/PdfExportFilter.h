#pragma once

#include <QObject>
#include <QString>

class QWidget;

#include "Platform/Report/Engine/ReportEngine.h"

namespace Report {

// The PDF export of a report module: which file the prepared pages go to, whether the operator
// is asked for it, what the document says about itself, and whether the file opens afterwards.
// An existing file of the same name is replaced without a question.
class PdfExportFilter : public QObject {
    Q_OBJECT
public:
    explicit PdfExportFilter(QObject *parent = nullptr);

    QString FileName;
    // The folder of a FileName that names no folder of its own.
    QString DefaultPath;
    bool ShowDialog = false;
    bool OpenAfterExport = false;
    PdfInfo Info;

    // The file an export writes: FileName inside DefaultPath unless FileName has a folder.
    QString targetPath() const;
    // The file the export's dialog proposes: the target, in the user's documents when it names
    // no folder, and the report's name there when the filter knows no file.
    QString proposedPath(const ReportEngine &report) const;
    // Writes the report's prepared pages; false with the reason when nothing was written, and
    // false with no reason when the operator cancelled the file dialog.
    bool exportReport(ReportEngine &report, QString *error = nullptr);
    // The same, telling a failure in an error dialog ("PDF export failed." and the file) and an
    // exception raised while writing by its message; nothing is raised.
    bool exportReportTellingFailure(ReportEngine &report);
};

// A PDF of the report's name in the user's documents: what a question for a file proposes when
// nothing else names one (the program's working folder is no place of the user's).
QString ProposedPdfPath(const QString &reportName);
// Asks for the PDF file to write, proposing the path given, over the window named (the window the
// user works in where none is); the file chosen, or empty where the user cancelled.
QString AskForPdfFile(const QString &proposedPath, QWidget *over = nullptr);

} // namespace Report
