// Writing prepared pages as a PDF file.
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

#include "Platform/Report/Engine/PagePainter.h"
#include "Platform/Report/Export/PdfInfoWriter.h"
#include "Platform/Report/Engine/ReportEngine.h"
#include "Platform/Sys/Files/FileWriter.h"

namespace Report {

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
        QPdfWriter writer(&buffer);
        writer.setResolution(600);
        writer.setTitle(info.title);
        writer.setCreator(info.creator);
        QPainter painter;
        bool first = true;
        for (const PreparedPage &page : m_pages) {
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
    // The file is whole or the one before stays: a full disk never leaves an empty PDF.
    try {
        Sys::WriteFileReplacing(fileName, WithPdfInfo(buffer.data(), info));
    } catch (const Sys::FileWriteError &e) {
        return failed(e.message());
    }
    return true;
}

} // namespace Report
