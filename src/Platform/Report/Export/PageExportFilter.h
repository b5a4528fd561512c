#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include "Platform/Report/Engine/ReportEngine.h"

namespace Report {

// An export of a report's prepared pages to a document file of one format: where the file goes,
// whether the operator is asked for it, and what the document says about itself. The file is
// written whole and replaces an existing one only once it is complete. Each format is a
// subclass that turns the pages into the file's bytes.
class PageExportFilter : public QObject {
    Q_OBJECT
public:
    explicit PageExportFilter(QObject *parent = nullptr);

    // The proposed name; after an export the full path of the file written.
    QString FileName;
    // The folder of a FileName that names none of its own.
    QString DefaultPath;
    bool ShowDialog = true;
    PdfInfo Info;

    // The format's name in the file dialog ("Word documents (*.docx)|*.docx") and its extension.
    virtual QString fileFilter() const = 0;
    virtual QString defaultExtension() const = 0;
    // The file's content; raises VdError when it cannot be made.
    virtual QByteArray write(const std::vector<PreparedPage> &pages) const = 0;

    QString targetPath() const;
    // Writes the prepared pages: false with the reason when nothing was written, false with no
    // reason when the operator cancelled the file dialog.
    bool exportReport(ReportEngine &report, QString *error = nullptr);
    // The same, telling a failure in an error dialog; nothing is raised.
    bool exportReportTellingFailure(ReportEngine &report);
};

} // namespace Report
