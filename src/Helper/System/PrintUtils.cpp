#include "Helper/System/PrintUtils.h"

#include <QtGlobal>
#include <cmath>
#include <memory>

#include "Platform/Print/PrinterBackend.h"
#include "Platform/Print/SystemPrinter.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Dialogs/WorkBeside.h"

namespace {

// Slot widths of the driver's name buffers.
constexpr int BinNameSlot = 24;
constexpr int PaperNameSlot = 64;
constexpr const char *BinCountError = "DeviceCapabilities reports different number of bins and bin names!";
constexpr const char *PaperCountError = "DeviceCapabilities reports different number of papers and paper names!";
// A queue of this computer answers at once: the progress window shows only for a printer that
// makes the site wait.
constexpr int ProgressAfterMs = 500;

Print::SystemPrinter &current()
{
    return Print::SystemPrinter::Instance();
}

using Question = std::optional<Print::DeviceCapability> (Print::PrinterBackend::*)(const QString &) const;

// The driver's answer as a list; nothing (the list left as it is) for a driver that cannot be asked.
void fillFrom(const std::optional<Print::DeviceCapability> &answer, TNamedNumberList *list, int slot, const char *countError)
{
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

void fillNames(TNamedNumberList *list, int printerIndex, Question question, int slot, const char *countError)
{
    Q_ASSERT(list);
    current().SetPrinterIndex(printerIndex);
    fillFrom((Print::Backend().*question)(current().DeviceName()), list, slot, countError);
}

// What the question beside the window shares with it: the work may outlive the wait when the
// site cancels, so it holds nothing of the caller's but this and the process's back end.
struct ChoicesQuestion {
    std::atomic_bool cancelled{false};
    Print::PrinterChoices answer;
};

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
    fillNames(list, printerIndex, &Print::PrinterBackend::bins, BinNameSlot, BinCountError);
}

void GetPaperNames(TNamedNumberList *list, int printerIndex)
{
    fillNames(list, printerIndex, &Print::PrinterBackend::papers, PaperNameSlot, PaperCountError);
}

TPrinterLists ReadPrinterLists(int printerIndex)
{
    current().SetPrinterIndex(printerIndex);
    const QString name = current().DeviceName();
    Print::PrinterBackend &backend = Print::Backend();
    // The list is read here, on the window's thread, before the question goes beside it.
    backend.printers();
    auto question = std::make_shared<ChoicesQuestion>();
    const bool answered = Ui::RunBesideUntilCancelled(
        QStringLiteral("Printers"), QStringLiteral("Reading the printer \"%1\"...").arg(name),
        [question, &backend, name] { question->answer = backend.choices(name, question->cancelled); }, ProgressAfterMs);
    TPrinterLists lists;
    if (!answered) {
        // The work gives up at its next look at the flag; what it finds is no longer wanted.
        question->cancelled = true;
        return lists;
    }
    fillFrom(question->answer.bins, &lists.bins, BinNameSlot, BinCountError);
    fillFrom(question->answer.papers, &lists.papers, PaperNameSlot, PaperCountError);
    lists.failure = question->answer.failure;
    lists.answered = lists.failure.isEmpty();
    return lists;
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
