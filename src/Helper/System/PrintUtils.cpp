#include "Helper/System/PrintUtils.h"

#include <QtGlobal>
#include <cmath>

#include "Platform/Print/PrinterBackend.h"
#include "Platform/Print/SystemPrinter.h"
#include "Platform/Sys/Program/VdError.h"

namespace {

// Slot widths of the driver's name buffers.
constexpr int BinNameSlot = 24;
constexpr int PaperNameSlot = 64;

Print::SystemPrinter &current()
{
    return Print::SystemPrinter::Instance();
}

using Question = std::optional<Print::DeviceCapability> (Print::PrinterBackend::*)(const QString &) const;

void fillNames(TNamedNumberList *list, int printerIndex, Question question, int slot, const char *countError)
{
    Q_ASSERT(list);
    current().SetPrinterIndex(printerIndex);
    const std::optional<Print::DeviceCapability> answer = (Print::Backend().*question)(current().DeviceName());
    if (!answer)
        return;
    if (answer->names.size() != answer->numbers.size())
        throw VdError(QString::fromLatin1(countError));
    if (answer->names.isEmpty())
        return;
    list->clear();
    for (qsizetype i = 0; i < answer->names.size(); ++i)
        list->append({answer->names.at(i).left(slot), answer->numbers.at(i)});
}

// Round half to even, as the floating-point unit does by default.
int roundEven(double value)
{
    return int(std::nearbyint(value));
}

} // namespace

bool TPrinterDevice::IsEqual(const QString &, const QString &ADevice, const QString &APort) const
{
    return Device == ADevice && (Port.isEmpty() || Port == APort);
}

QList<TPrinterDevice> GetPrinterDevices()
{
    Print::Backend().refresh();
    QList<TPrinterDevice> devices;
    for (const Print::PrinterEntry &entry : Print::Backend().printers())
        devices.append(TPrinterDevice(entry.driver, entry.device, entry.port));
    return devices;
}

void GetBinNames(TNamedNumberList *list, int printerIndex)
{
    fillNames(list, printerIndex, &Print::PrinterBackend::bins, BinNameSlot,
              "DeviceCapabilities reports different number of bins and bin names!");
}

void GetPaperNames(TNamedNumberList *list, int printerIndex)
{
    fillNames(list, printerIndex, &Print::PrinterBackend::papers, PaperNameSlot,
              "DeviceCapabilities reports different number of papers and  paper names!");
}

void GetPaperInfo(TPaperInfos &infos, int printerIndex)
{
    TNamedNumberList names;
    GetPaperNames(&names, printerIndex);
    const std::optional<Print::DeviceCapability> answer = Print::Backend().papers(current().DeviceName());
    const QList<QSize> sizes = answer ? answer->sizes : QList<QSize>();
    Q_ASSERT(names.size() == sizes.size());
    infos.clear();
    for (qsizetype i = 0; i < names.size() && i < sizes.size(); ++i) {
        TPaperInfo info;
        const QString name = names.at(i).Name.left(PaperNameSlot - 1);
        for (qsizetype c = 0; c < name.size(); ++c)
            info.papername[size_t(c)] = name.at(c).unicode();
        info.paperID = uint16_t(names.at(i).Number);
        info.papersize = QPoint(sizes.at(i).width(), sizes.at(i).height());
        infos.append(info);
    }
}

void GetPageInfo(TPageInfo &info, int printerIndex)
{
    if (printerIndex >= 0)
        current().SetPrinterIndex(printerIndex);
    const Print::PageGeometry page = Print::Backend().pageGeometry(current().DeviceName(), current().Mode().paperSize);
    info = {page.width, page.height, page.offsetX, page.offsetY, page.resX, page.resY};
}

QPoint PointInchtoDots(const TDoublePoint &inches, const TPageInfo &info)
{
    return QPoint(roundEven(info.resX * inches.X) - info.offsetX, roundEven(info.resY * inches.Y) - info.offsetY);
}

TDoublePoint PointDotsToInch(const QPoint &dots, const TPageInfo &info)
{
    return {double(dots.x() + info.offsetX) / info.resX, double(dots.y() + info.offsetY) / info.resY};
}

QPoint PointMMtoDots(const TDoublePoint &mm, const TPageInfo &info)
{
    return PointInchtoDots({MMToInch(mm.X), MMToInch(mm.Y)}, info);
}

TDoublePoint PointDotsToMM(const QPoint &dots, const TPageInfo &info)
{
    const TDoublePoint inches = PointDotsToInch(dots, info);
    return {InchToMM(inches.X), InchToMM(inches.Y)};
}

double InchToMM(double inches)
{
    return inches * 25.4;
}

double MMToInch(double mm)
{
    return mm / 25.4;
}

void SelectPrinterBin(uint16_t binNumber)
{
    if (Print::DeviceMode *mode = current().LockDeviceMode()) {
        mode->fields |= Print::DeviceMode::DefaultSource;
        mode->defaultSource = binNumber;
    }
}

void SelectPaper(uint16_t paperId)
{
    if (Print::DeviceMode *mode = current().LockDeviceMode()) {
        mode->fields |= Print::DeviceMode::PaperSize;
        mode->paperSize = paperId;
    }
}

void ResetPrinter()
{
    current().ResetDeviceMode();
}
