#include "Platform/Report/Engine/ReportPrinters.h"

#include <QPrinterInfo>

namespace Report {

namespace {

struct PrinterList {
    std::function<QStringList()> source = [] { return QPrinterInfo::availablePrinterNames(); };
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
