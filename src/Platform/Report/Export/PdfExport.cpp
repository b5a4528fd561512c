// Writing prepared pages as a PDF file.
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <optional>

#include "Platform/Report/Engine/PagePainter.h"
#include "Platform/Report/Export/PdfInfoWriter.h"
#include "Platform/Report/Export/PdfWriter.h"
#include "Platform/Report/Engine/ReportEngine.h"
#include "Platform/Sys/Files/FileWriter.h"

namespace Report {

namespace {

constexpr int Resolution = 600;

// Draws the pages on a PDF writer (ours or Qt's), each on its own paper.
template <class Writer>
bool PaintPages(Writer &writer, const std::vector<PreparedPage> &pages)
{
    QPainter painter;
    // One page painter for all pages: the fonts and their metrics are made once.
    std::optional<PagePainter> pagePainter;
    for (const PreparedPage &page : pages) {
        writer.setPageLayout(PaperLayout(page));
        if (!pagePainter) {
            if (!painter.begin(&writer))
                return false;
            pagePainter.emplace(painter, writer.resolution());
        } else {
            writer.newPage();
        }
        pagePainter->paint(page);
    }
    painter.end();
    return true;
}

// Qt's writer: for pages that draw what ours does not hold (gradients, patterns, stencils).
QByteArray QtPdf(const std::vector<PreparedPage> &pages, const PdfInfo &info)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(Resolution);
    writer.setTitle(info.title);
    writer.setCreator(info.creator);
    if (!PaintPages(writer, pages))
        return {};
    return buffer.data();
}

} // namespace

bool ReportEngine::exportToPdf(const QString &fileName, const PdfInfo &info, QString *error)
{
    auto failed = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (m_pages.empty())
        return failed(QStringLiteral("The report has no prepared pages."));
    std::vector<PreparedPage> unprinted;
    const std::vector<PreparedPage> &pages = pagesForFile(unprinted);
    // Our writer is the fast road: Qt's embeds every font by walking all its characters and
    // handles much report pages never draw.
    QByteArray pdf;
    {
        PdfWriter writer(Resolution);
        if (PaintPages(writer, pages) && writer.complete())
            pdf = writer.document();
    }
    if (pdf.isEmpty())
        pdf = QtPdf(pages, info);
    if (pdf.isEmpty())
        return failed(QStringLiteral("The PDF writer did not start."));
    // The file is whole or the one before stays: a full disk never leaves an empty PDF.
    try {
        Sys::WriteFileReplacing(fileName, WithPdfInfo(pdf, info));
    } catch (const Sys::FileWriteError &e) {
        return failed(e.message());
    }
    return true;
}

} // namespace Report
