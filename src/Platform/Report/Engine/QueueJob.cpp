/*
 * The constructor settles whether the pages go into a temporary PDF file or straight onto the
 * given printer, and the other methods go by whether m_file exists. Callers paint on target() at
 * resolution(), end the painter and then call send(), which delivers job.pdf. On a plain printer
 * send() does nothing.
 */
#include "Platform/Report/Engine/QueueJob.h"

#include <QPdfWriter>
#include <QPrintEngine>
#include <QPrinter>

#include "Platform/Print/PrintServer.h"
#include "Platform/Print/QueuePrinter.h"
#include "Platform/Report/Layout/LayoutReader.h"
#include "Platform/Sys/Files/FileWriter.h"

namespace Report {

namespace {
// Qt's CUPS print engine keeps job options as name/value pairs under this key.
constexpr auto CupsOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);
} // namespace

QueueJob::QueueJob(QPrinter &printer) : m_printer(printer)
{
    const auto *job = dynamic_cast<const Print::QueuePrinter *>(&printer);
    // The name of a toolkit printer counts as a queue only in native format.
    const QString queue = job ? job->queue() : printer.outputFormat() == QPrinter::NativeFormat ? printer.printerName() : QString();
    if (queue.isEmpty() && printer.outputFormat() == QPrinter::PdfFormat)
        m_pdfFile = printer.outputFileName();
    // With nowhere to deliver to, or no temporary folder, m_file stays null and target() is the
    // printer.
    if ((queue.isEmpty() && m_pdfFile.isEmpty()) || !m_folder.isValid())
        return;
    // A queue's instance ("Yard/draft") is a set of options of this computer; the job goes to the queue.
    m_queue = queue.section(QLatin1Char('/'), 0, 0);
    m_title = printer.docName();
    m_file = std::make_unique<QPdfWriter>(m_folder.filePath(QStringLiteral("job.pdf")));
    m_file->setResolution(printer.resolution());
    m_file->setTitle(m_title);
    m_file->setCreator(printer.creator());
}

QueueJob::~QueueJob() = default;

QPagedPaintDevice &QueueJob::target()
{
    if (m_file)
        return *m_file;
    return m_printer;
}

int QueueJob::resolution() const
{
    return m_file ? m_file->resolution() : m_printer.resolution();
}

void QueueJob::send()
{
    if (!m_file)
        return;
    if (!m_pdfFile.isEmpty()) {
        // Destroying the writer closes job.pdf, so the copy takes a finished file.
        m_file.reset();
        Sys::CopyFileReplacing(m_folder.filePath(QStringLiteral("job.pdf")), m_pdfFile);
        return;
    }
    const QStringList asked = m_printer.printEngine()->property(CupsOptionsKey).toStringList();
    Print::PrintServer::Options further;
    // Names and values alternate; an odd last entry has no value and is left out.
    for (qsizetype i = 0; i + 1 < asked.size(); i += 2)
        further.append({asked.at(i).toUtf8(), asked.at(i + 1).toUtf8()});
    if (m_printer.copyCount() > 1)
        further.append({"copies", QByteArray::number(m_printer.copyCount())});
    const QString failure =
        Print::PrintServer::HandOverBeside(m_queue, m_folder.filePath(QStringLiteral("job.pdf")), m_title, m_file->pageLayout(), further);
    if (!failure.isEmpty())
        throw LayoutError(failure);
}

} // namespace Report
