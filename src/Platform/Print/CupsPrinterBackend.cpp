/*
 * Answers questions about printers from a cached queue list, and asks about bins, papers and page
 * only for queues in that list. The first question fills the cache through list, and refresh fills
 * it again. The cache members are mutable because const questions may trigger that first listing.
 */
#include "Platform/Print/CupsPrinterBackend.h"

#include <algorithm>
#include <QHash>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include "Platform/Print/PrintServer.h"

namespace Print {

CupsPrinterBackend::CupsPrinterBackend() = default;

QList<PrinterEntry> CupsPrinterBackend::printers() const
{
    if (!m_listed)
        list();
    return m_printers;
}

void CupsPrinterBackend::refresh()
{
    list();
}

void CupsPrinterBackend::list() const
{
    // Set whatever the outcome: after a failed or cancelled listing the empty list stays until
    // refresh, and later questions do not wait again.
    m_listed = true;
    const PrintServer::Queues queues = PrintServer::AskQueues();
    m_printers = queues.printers;
    m_defaultName = queues.defaultName;
    m_failure = queues.failure;
    // A scheduler that stays silent is told once, not at every list.
    PrintServer::TellFailure(queues);
}

bool CupsPrinterBackend::isListed(const QString &printerName) const
{
    // Goes through printers(), so this check too can cause the first listing.
    return std::ranges::any_of(printers(), [&printerName](const PrinterEntry &entry) { return entry.device == printerName; });
}

QString CupsPrinterBackend::defaultPrinterName() const
{
    if (!m_listed)
        list();
    return m_defaultName;
}

int CupsPrinterBackend::BinNumberOfSlot(const QString &keyword, int position)
{
    // The bin numbers of the device modes that stored rows and layouts carry.
    constexpr int BinUser = 256;
    static const QHash<QString, int> standard = {
        {QStringLiteral("top"), 1},       {QStringLiteral("upper"), 1},   {QStringLiteral("main"), 1},
        {QStringLiteral("bottom"), 2},    {QStringLiteral("lower"), 2},   {QStringLiteral("middle"), 3},
        {QStringLiteral("manual"), 4},    {QStringLiteral("envelope"), 5}, {QStringLiteral("auto"), 7},
        {QStringLiteral("large-capacity"), 11},
    };
    // Case does not matter: "Top" gives 1 at any position, while "tray-2" at position 3 gives 256
    // + 3 = 259. Numbers need not be unique, as "top" and "main" both give 1.
    return standard.value(keyword.toLower(), BinUser + position);
}

std::optional<DeviceCapability> CupsPrinterBackend::bins(const QString &printerName) const
{
    // Only the queues the scheduler listed are asked: one that did not answer is not waited on.
    if (!isListed(printerName))
        return std::nullopt;
    // Nobody can cancel here, so only the time limit in ReadInputSlots ends the wait. The failure
    // text is discarded; choices is the call that hands it on.
    const std::atomic_bool never{false};
    QString failure;
    return PrintServer::ReadInputSlots(printerName, never, &failure);
}

PrinterChoices CupsPrinterBackend::choices(const QString &printerName, const std::atomic_bool &cancelled) const
{
    PrinterChoices answer;
    if (!isListed(printerName))
        return answer;
    answer.bins = PrintServer::ReadInputSlots(printerName, cancelled, &answer.failure);
    // An empty failure does not prove that bins were read: a queue unknown to the scheduler also
    // leaves it empty, and its papers are still asked for.
    if (answer.failure.isEmpty() && !cancelled)
        answer.papers = papers(printerName);
    return answer;
}

std::optional<DeviceCapability> CupsPrinterBackend::papers(const QString &printerName) const
{
    if (!isListed(printerName))
        return std::nullopt;
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    if (info.isNull())
        return std::nullopt;
    DeviceCapability result;
    const QList<QPageSize> sizes = info.supportedPageSizes();
    for (const QPageSize &size : sizes) {
        // The four lists run in parallel: index i describes the same paper in each.
        result.names << size.name();
        result.numbers << size.windowsId();
        result.keys << size.key();
        const QSizeF mm = size.size(QPageSize::Millimeter);
        // Tenths of a millimetre: A4, 210 x 297 mm, becomes 2100 x 2970.
        result.sizes << QSize(qRound(mm.width() * 10), qRound(mm.height() * 10));
    }
    return result;
}

PageGeometry CupsPrinterBackend::pageGeometry(const QString &printerName, int paperId) const
{
    if (!isListed(printerName))
        return PageGeometry();
    // Made on the queue itself: a printer made without one would look for the default queue.
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    if (info.isNull())
        return PageGeometry();
    QPrinter printer(info, QPrinter::HighResolution);
    // paperId is a Windows paper number, as papers() reports them; 9 selects A4. Zero or less
    // keeps the printer's own size.
    if (paperId > 0)
        printer.setPageSize(QPageSize(QPageSize::id(paperId)));
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    PageGeometry geometry;
    // Width and height are those of the whole sheet in device pixels; the offsets are the
    // unprintable margins at its left and top.
    geometry.width = qRound(paper.width());
    geometry.height = qRound(paper.height());
    geometry.offsetX = qRound(page.left() - paper.left());
    geometry.offsetY = qRound(page.top() - paper.top());
    geometry.resX = printer.logicalDpiX();
    geometry.resY = printer.logicalDpiY();
    return geometry;
}

} // namespace Print
