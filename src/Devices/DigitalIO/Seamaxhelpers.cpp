/*
 * Carries the program's calls for the digital I/O modules to the DigitalIO layer and keeps the
 * shared search and the shared device in global handles, where 0 means none. Opening either one
 * anew gives up the old one first. Reads of the shared device and the calls of a separate device
 * record go through the functions that take a handle, which check it for 0. An output change reads
 * the present states before it writes. No lock guards the globals, so the calls belong on one
 * thread.
 */
#include "Devices/DigitalIO/Seamaxhelpers.h"

#include "Devices/DigitalIO/DigitalIOLayer.h"
#include "Platform/Sys/Program/CommandLine.h"
#include "Tickets/Settings/WeighOutSettings.h"

TSeaMAXHandle SeaMAXSearchHandle = 0;
TSeaMAXHandle SeaMAXDeviceHandle = 0;
std::unique_ptr<TSeaMAXDeviceInfo> SeaMAXDeviceInfo;
qint32 SeaMAXLastResult = 0;
QStringList SeaMAXFoundDevices;

namespace {

constexpr int FirstPoint = 0;
constexpr int PointCount = 4;

// Addresses reach the modules as 8-bit text of the system's code page.
QByteArray addressText(const QString &address)
{
    return address.toLocal8Bit();
}

void readDeviceInfo(TSeaMAXHandle handle, TSeaMAXDeviceInfo &info)
{
    // Zeroed first, so that bytes the layer does not fill cannot show a previous module's
    // information.
    info.fill(0);
    DigitalIO::ReadDeviceInfo(handle, info.data(), int(info.size()));
}

// Points outside the mask keep their state: from 0x05, setting mask 0x02 gives 0x07 and clearing
// mask 0x04 gives 0x01.
quint8 modified(quint8 states, quint8 mask, bool set)
{
    return set ? quint8(states | mask) : quint8(states & ~mask);
}

} // namespace

QStringList SeaMAXSearchCandidates()
{
    const TWeighOutSettings settings;
    // The order matters: found devices are reported in candidate order, so the configured address
    // comes first when it answers.
    QStringList candidates{settings.IODeviceIPAddress};
    if (const std::optional<QString> address = Sys::FindCmdLineSwitchValue(QStringLiteral("iodevice-address")))
        candidates.append(*address);
    candidates.append(settings.IODeviceSearchAddresses.split(QLatin1Char(','), Qt::SkipEmptyParts));
    return candidates;
}

QString SeaMAXGetVersion()
{
    qint32 major = 0, minor = 0, release = 0, build = 0;
    DigitalIO::Version(major, minor, release, build);
    return QString::asprintf("%d.%d.%d.%d", major, minor, release, build);
}

bool SeaMAXStartSearch()
{
    if (SeaMAXSearchHandle != 0) {
        DigitalIO::ReleaseSearch(SeaMAXSearchHandle);
        SeaMAXSearchHandle = 0;
    }
    SeaMAXSearchHandle = DigitalIO::OpenSearch(SeaMAXSearchCandidates());
    // These addresses came from the search before; the list stays empty until the next
    // enumeration.
    SeaMAXFoundDevices.clear();
    return SeaMAXSearchHandle != 0;
}

int SeaMAXEndSearch()
{
    const int result = DigitalIO::ReleaseSearch(SeaMAXSearchHandle);
    SeaMAXSearchHandle = 0;
    return result;
}

int SeaMAXEnumerateDevices(QStringList *target)
{
    SeaMAXLastResult = 0;
    SeaMAXFoundDevices.clear();
    const int count = SeaMAXSearchHandle != 0 ? DigitalIO::SearchCount(SeaMAXSearchHandle) : 0;
    if (count >= 1) {
        char address[DigitalIO::AddressBufferSize];
        // At least one device answered, so the body may run before SearchNext is asked for a
        // further one.
        DigitalIO::SearchFirst(SeaMAXSearchHandle);
        do {
            if (DigitalIO::SearchAddress(SeaMAXSearchHandle, address, int(sizeof address)) == 0)
                SeaMAXFoundDevices.append(QString::fromLocal8Bit(address));
        } while (DigitalIO::SearchNext(SeaMAXSearchHandle) == 0);
        // The walk left the search at its last device; going back makes SeaMAXSearchIsAlive ping
        // the first one found.
        DigitalIO::SearchFirst(SeaMAXSearchHandle);
    }
    if (target && !SeaMAXFoundDevices.isEmpty())
        *target = SeaMAXFoundDevices;
    return count;
}

bool SeaMAXSearchIsAlive()
{
    if (SeaMAXSearchHandle == 0)
        return false;
    // A search that found nothing counts as alive too, because its ping answers 0.
    return DigitalIO::SearchPing(SeaMAXSearchHandle) != -1;
}

TSeaMAXHandle SeaMAXOpenDevice(const QString &address)
{
    // The old device is closed before the new one is tried, so after a failed open no shared
    // device is left. The zeroed handle is what the test after OpenDevice relies on.
    if (SeaMAXDeviceHandle != 0) {
        DigitalIO::CloseDevice(SeaMAXDeviceHandle);
        SeaMAXDeviceHandle = 0;
    }
    if (!SeaMAXDeviceInfo)
        SeaMAXDeviceInfo = std::make_unique<TSeaMAXDeviceInfo>();
    DigitalIO::OpenDevice(SeaMAXDeviceHandle, addressText(address));
    if (SeaMAXDeviceHandle != 0)
        readDeviceInfo(SeaMAXDeviceHandle, *SeaMAXDeviceInfo);
    return SeaMAXDeviceHandle;
}

TSeaMAXHandle SeaMAXOpenDeviceHandle(const QString &address, TSeaMAXDeviceInfo *deviceInfo)
{
    TSeaMAXHandle handle = 0;
    // A zero handle does not tell why the open failed; the kept result does.
    SeaMAXLastResult = DigitalIO::OpenDevice(handle, addressText(address));
    if (deviceInfo && handle != 0)
        readDeviceInfo(handle, *deviceInfo);
    return handle;
}

void SeaMAXCloseDevice()
{
    SeaMAXDeviceInfo.reset();
    if (SeaMAXDeviceHandle != 0) {
        DigitalIO::CloseDevice(SeaMAXDeviceHandle);
        SeaMAXDeviceHandle = 0;
    }
}

int SeaMAXCloseDeviceHandle(TSeaMAXHandle handle)
{
    if (handle == 0)
        return 0;
    const int result = DigitalIO::CloseDevice(handle);
    SeaMAXLastResult = result;
    return result;
}

bool SeaMAXIsDeviceOpen()
{
    return SeaMAXDeviceHandle != 0;
}

int SeaMAXSetOutputs(quint8 mask, bool set)
{
    if (SeaMAXDeviceHandle == 0)
        return -1;
    // Writing from a guessed state would switch the other outputs: a failed read writes nothing.
    quint8 states = 0;
    const int read = SeaMAXReadOutputs(&states);
    if (read < 0)
        return read;
    // With red lit (0x01), setting yellow (mask 0x02) writes 0x03, so red stays on.
    return DigitalIO::WriteOutputs(SeaMAXDeviceHandle, modified(states, mask, set));
}

int SeaMAXSetOutputsOnHandle(TSeaMAXHandle handle, quint8 mask, bool set)
{
    if (handle == 0)
        return -1;
    quint8 states = 0;
    const int read = SeaMAXReadOutputsOnHandle(handle, &states);
    if (read < 0)
        return read;
    return DigitalIO::WriteOutputs(handle, modified(states, mask, set));
}

int SeaMAXReadOutputs(quint8 *states)
{
    return SeaMAXReadOutputsOnHandle(SeaMAXDeviceHandle, states);
}

int SeaMAXReadOutputsOnHandle(TSeaMAXHandle handle, quint8 *states)
{
    if (handle == 0 || !states)
        return -1;
    return DigitalIO::ReadOutputs(handle, *states);
}

int SeaMAXReadInputs(TSeaMAXHandle handle, quint8 *states)
{
    if (handle == 0 || !states)
        return -1;
    return DigitalIO::ReadInputs(handle, *states);
}

TVdEIODevice::TVdEIODevice() : DeviceInfo(std::make_unique<TSeaMAXDeviceInfo>())
{
    DeviceInfo->fill(0);
}

TVdEIODevice::~TVdEIODevice()
{
    // A virtual call in a destructor runs this class's own Close, not an override in a derived
    // class.
    Close();
}

bool TVdEIODevice::Open()
{
    if (Handle != 0)
        return false;
    Handle = SeaMAXOpenDeviceHandle(Address, DeviceInfo.get());
    return Handle != 0;
}

int TVdEIODevice::Close()
{
    if (Handle == 0)
        return 0;
    const int result = SeaMAXCloseDeviceHandle(Handle);
    // Forgetting the handle makes a second Close, such as the destructor's, return 0 without
    // reaching the layer.
    Handle = 0;
    return result;
}

void TVdEIODevice::SetAddress(const QString &address)
{
    // Open refuses while a handle is held, so the old module must be closed first.
    Close();
    if (address.isEmpty())
        return;
    Address = address;
    Open();
}

quint8 TVdEIODevice::ReadOutputs()
{
    quint8 states = 0;
    // A caller that must tell a failed read from all outputs off needs the negative result of
    // SeaMAXReadOutputsOnHandle.
    if (SeaMAXReadOutputsOnHandle(Handle, &states) < 0)
        return 0;
    return states;
}
