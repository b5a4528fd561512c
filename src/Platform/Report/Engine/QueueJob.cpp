#include "Platform/Report/Engine/QueueJob.h"

#include <QPdfWriter>
#include <QPrintEngine>
#include <QPrinter>

#include "Platform/Print/PrintServer.h"
#include "Platform/Print/QueuePrinter.h"
#include "Platform/Report/Layout/LayoutReader.h"
#include "Platform/Ui/Dialogs/WorkBeside.h"

namespace Report {

namespace {
// Qt's CUPS print engine keeps job options as name/value pairs under this key.
constexpr auto CupsOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);
// A job on a scheduler that answers is taken at once: the progress window shows only for one
// that makes the print wait.
constexpr int ProgressAfterMs = 500;
} // namespace

QueueJob::QueueJob(QPrinter &printer) : m_printer(printer)
{
    const auto *job = dynamic_cast<const Print::QueuePrinter *>(&printer);
    const QString queue = job ? job->queue() : printer.outputFormat() == QPrinter::NativeFormat ? printer.printerName() : QString();
    if (queue.isEmpty() || !m_folder.isValid())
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
    const QString &queue = m_queue;
    const QPageLayout layout = m_file->pageLayout();
    Print::PrintServer::Options options{{"media", layout.pageSize().key().toUtf8()}, {"sides", "one-sided"}};
    if (layout.orientation() == QPageLayout::Landscape)
        options.append({"landscape", QByteArray()});
    const QStringList asked = m_printer.printEngine()->property(CupsOptionsKey).toStringList();
    for (qsizetype i = 0; i + 1 < asked.size(); i += 2)
        options.append({asked.at(i).toUtf8(), asked.at(i + 1).toUtf8()});

    const QString file = m_folder.filePath(QStringLiteral("job.pdf"));
    const QString &title = m_title;
    int job = 0;
    QString failure;
    Ui::RunBeside(QStringLiteral("Printing"), QStringLiteral("Sending the print to the printer \"%1\"...").arg(queue),
                  [&](const std::atomic_bool &cancelled) { job = Print::PrintServer::SendJob(queue, file, title, options, cancelled, &failure); },
                  ProgressAfterMs);
    if (job > 0)
        return;
    if (failure.isEmpty())
        throw LayoutError(QStringLiteral("Printing on \"%1\" was cancelled.").arg(queue));
    throw LayoutError(QStringLiteral("The printer \"%1\" could not be reached: %2.").arg(queue, failure));
}

} // namespace Report
