#include "Platform/Report/Engine/ReportPrinters.h"

#include "Platform/Print/PrintServer.h"

namespace Report {

namespace {

struct PrinterList;
PrinterList &list();

struct PrinterList {
    // The scheduler's queues, asked for beside the window; why it gave none is kept.
    std::function<QStringList()> source = [] {
        const Print::PrintServer::Queues queues = Print::PrintServer::AskQueues();
        list().failure = queues.failure;
        QStringList names;
        for (const Print::PrinterEntry &entry : queues.printers)
            names << entry.device;
        return names;
    };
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

void FillReportPrinters()
{
    list().failure.clear();
    list().names = list().source ? list().source() : QStringList();
    list().filled = true;
}

QStringList ReportPrinters()
{
    if (!list().filled)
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
