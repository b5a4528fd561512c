#include "Platform/Report/Engine/ReportPrinters.h"

#include "Platform/Print/PrintServer.h"

namespace Report {

namespace {

struct PrinterList {
    // The scheduler's queues, asked for beside the window.
    std::function<QStringList()> source = [] {
        QStringList names;
        for (const Print::PrinterEntry &entry : Print::PrintServer::AskQueues().printers)
            names << entry.device;
        return names;
    };
    QStringList names;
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
    list().names = list().source ? list().source() : QStringList();
    list().filled = true;
}

QStringList ReportPrinters()
{
    if (!list().filled)
        FillReportPrinters();
    return list().names;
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
