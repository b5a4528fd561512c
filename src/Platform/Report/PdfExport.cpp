// Writing prepared pages as a PDF file.
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include "Platform/Report/PagePainter.h"
#include "Platform/Report/PdfInfoWriter.h"
#include "Platform/Report/ReportEngine.h"

namespace Report {

// The PDF is built completely in memory and reaches the disk only at the end, so a failure while
// drawing leaves an existing file untouched. On success *error is not written.
bool ReportEngine::exportToPdf(const QString &fileName, const PdfInfo &info, QString *error)
{
    auto failed = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (m_pages.empty())
        return failed(QStringLiteral("The report has no prepared pages."));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope destroys the painter and the writer before the buffer's bytes are used.
        QPdfWriter writer(&buffer);
        writer.setResolution(600);
        writer.setTitle(info.title);
        writer.setCreator(info.creator);
        QPainter painter;
        bool first = true;
        for (const PreparedPage &page : m_pages) {
            // The layout must be set before begin() or newPage(), as each starts its page with the
            // layout then in force.
            writer.setPageLayout(PaperLayout(page));
            if (first) {
                if (!painter.begin(&writer))
                    return failed(QStringLiteral("The PDF writer did not start."));
                first = false;
            } else {
                writer.newPage();
            }
            PagePainter(painter, writer.resolution()).paint(page);
        }
        painter.end();
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return failed(file.errorString());
    file.write(WithPdfInfo(buffer.data(), info));
    // QSaveFile replaces the target only here, and commit() also fails if an earlier write did.
    if (!file.commit())
        return failed(file.errorString());
    return true;
}

} // namespace Report
