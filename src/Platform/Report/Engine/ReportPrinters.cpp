#include "Platform/Report/Engine/ReportPrinters.h"

#include "Platform/Print/PrintServer.h"

namespace Report {

namespace {

struct PrinterList {
    std::function<QStringList()> source = PrintServerPrinterNames;
    QStringList names;
    QString failure;
    bool filled = false;
};

PrinterList &list()
{
    static PrinterList instance;
    return instance;
}

} // namespace

QStringList PrintServerPrinterNames()
{
    const Print::PrintServer::Queues queues = Print::PrintServer::AskQueues();
    list().failure = queues.failure;
    QStringList names;
    for (const Print::PrinterEntry &entry : queues.printers)
        names << entry.device;
    return names;
}

void FillReportPrinters()
{
    list().failure.clear();
    list().names = list().source ? list().source() : QStringList();
    list().filled = true;
}

QStringList ReportPrinters()
{
    // A list the print server did not give is asked for again: kept, it would leave every later
    // print of the session without a printer once the server answers again.
    if (!list().filled || !list().failure.isEmpty())
        FillReportPrinters();
    return list().names;
}

QString ReportPrintersFailure()
{
    return list().failure;
}

bool IsReportPrinter(const QString &name)
{
    return ReportPrinters().contains(name);
}

void SetReportPrinterSource(std::function<QStringList()> source)
{
    list().source = std::move(source);
    list().filled = false;
}

} // namespace Report
