#include "Platform/Print/CupsPrinterBackend.h"

#include <algorithm>
#include <QHash>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <cups/cups.h>

#include "Platform/Print/PrintServer.h"

namespace Print {

namespace {

// The bin numbers of the device modes that stored rows and layouts carry.
constexpr int BinUser = 256;

// A slot keyword the scheduler has no text for, made readable: "large-capacity" gives
// "Large capacity", "tray-2" gives "Tray 2".
QString readableKeyword(const QString &keyword)
{
    QString text = keyword;
    text.replace(QLatin1Char('-'), QLatin1Char(' '));
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
}

// The input slots of one queue, with their names in the scheduler's language.
std::optional<DeviceCapability> inputSlotsOf(const QString &printerName)
{
    const QByteArray name = printerName.toUtf8();
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
    if (!dest)
        return std::nullopt;
    DeviceCapability result;
    cups_dinfo_t *info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
    if (!info) {
        cupsFreeDests(1, dest);
        return std::nullopt;
    }
    if (ipp_attribute_t *supported = cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info, "media-source")) {
        const int count = ippGetCount(supported);
        for (int i = 0; i < count; ++i) {
            const char *keyword = ippGetString(supported, i, nullptr);
            if (!keyword)
                continue;
            const char *shown = cupsLocalizeDestValue(CUPS_HTTP_DEFAULT, dest, info, "media-source", keyword);
            const QString key = QString::fromUtf8(keyword);
            result.keys << key;
            const QString text = shown ? QString::fromUtf8(shown) : QString();
            result.names << (text.isEmpty() || text == key ? readableKeyword(key) : text);
            result.numbers << CupsPrinterBackend::BinNumberOfSlot(key, int(result.numbers.size()));
        }
    }
    cupsFreeDestInfo(info);
    cupsFreeDests(1, dest);
    return result;
}

QString deviceUriOf(const QString &printerName)
{
    const QByteArray name = printerName.toUtf8();
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
    if (!dest)
        return QString();
    const char *uri = cupsGetOption("device-uri", dest->num_options, dest->options);
    const QString result = uri ? QString::fromUtf8(uri) : QString();
    cupsFreeDests(1, dest);
    return result;
}

} // namespace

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
    static const QHash<QString, int> standard = {
        {QStringLiteral("top"), 1},       {QStringLiteral("upper"), 1},   {QStringLiteral("main"), 1},
        {QStringLiteral("bottom"), 2},    {QStringLiteral("lower"), 2},   {QStringLiteral("middle"), 3},
        {QStringLiteral("manual"), 4},    {QStringLiteral("envelope"), 5}, {QStringLiteral("auto"), 7},
        {QStringLiteral("large-capacity"), 11},
    };
    return standard.value(keyword.toLower(), BinUser + position);
}

std::optional<DeviceCapability> CupsPrinterBackend::bins(const QString &printerName) const
{
    // Only the queues the scheduler listed are asked: one that did not answer is not waited on.
    if (!isListed(printerName))
        return std::nullopt;
    return inputSlotsOf(printerName);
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
        result.names << size.name();
        result.numbers << size.windowsId();
        result.keys << size.key();
        const QSizeF mm = size.size(QPageSize::Millimeter);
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
    if (paperId > 0)
        printer.setPageSize(QPageSize(QPageSize::id(paperId)));
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    PageGeometry geometry;
    geometry.width = qRound(paper.width());
    geometry.height = qRound(paper.height());
    geometry.offsetX = qRound(page.left() - paper.left());
    geometry.offsetY = qRound(page.top() - paper.top());
    geometry.resX = printer.logicalDpiX();
    geometry.resY = printer.logicalDpiY();
    return geometry;
}

} // namespace Print
