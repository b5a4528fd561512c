#include "Platform/Print/QueuePrinter.h"

#include "Platform/Print/PrintServer.h"

namespace Print {

QueuePrinter::QueuePrinter(const QString &queue, PrinterMode mode) : QPrinter(mode), m_queue(queue)
{
    setOutputFormat(QPrinter::PdfFormat);
}

std::unique_ptr<QueuePrinter> QueuePrinter::Make(const QString &queue, PrinterMode mode)
{
    std::unique_ptr<QueuePrinter> printer;
    // Made as a file printer is: its search for a default queue is refused at once.
    PrintServer::WithoutScheduler([&] { printer.reset(new QueuePrinter(queue, mode)); });
    return printer;
}

} // namespace Print
