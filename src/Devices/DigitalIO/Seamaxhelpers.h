#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <memory>

// The program's access to the digital I/O modules that drive the traffic signal: one device
// search and one open device for the whole program, shared by every screen that uses them,
// and a device record for a page that opens a module of its own.
//
// Calling order of the users of the shared device: SeaMAXStartSearch, SeaMAXEnumerateDevices,
// SeaMAXOpenDevice with a found or a configured address, SeaMAXSetOutputs / SeaMAXReadOutputs
// while SeaMAXIsDeviceOpen, and at the end SeaMAXCloseDevice and SeaMAXEndSearch. The search, its
// ping and the opens wait beside the window (DigitalIOLayer.h); the reads and writes of an open
// device block the calling (main) thread for an answer's time-out at most; none raises. Failures are negative results (-1 no
// connection or no device open, -2 no answer in time, -3 an exception answer, -4 a malformed
// answer) or a zero handle.
//
// Output and input states are one byte each: bit 0x01 is point 1 ... 0x08 point 4. The traffic
// signal's lamps are outputs 1 (red), 2 (yellow) and 3 (green).

using TSeaMAXHandle = quint32;
using TSeaMAXDeviceInfo = std::array<quint8, 20>;

extern TSeaMAXHandle SeaMAXSearchHandle;
extern TSeaMAXHandle SeaMAXDeviceHandle;
// The information of the shared device, from its first open to SeaMAXCloseDevice.
extern std::unique_ptr<TSeaMAXDeviceInfo> SeaMAXDeviceInfo;
// The result of the last SeaMAXOpenDeviceHandle or SeaMAXCloseDeviceHandle; 0 at the start of
// every enumeration.
extern qint32 SeaMAXLastResult;
// The addresses the last enumeration found, in the order the search reported them.
extern QStringList SeaMAXFoundDevices;

// The candidate addresses a search probes: the weigh-out settings' module address, the
// "iodevice-address" switch when given, and the settings' list of search addresses.
QStringList SeaMAXSearchCandidates();

QString SeaMAXGetVersion();
bool SeaMAXStartSearch();
int SeaMAXEndSearch();
// The number of devices found (negative: an error code); a given target list receives a copy
// of the found addresses when there is at least one, else it keeps its contents.
int SeaMAXEnumerateDevices(QStringList *target = nullptr);
bool SeaMAXSearchIsAlive();
TSeaMAXHandle SeaMAXOpenDevice(const QString &address);
TSeaMAXHandle SeaMAXOpenDeviceHandle(const QString &address, TSeaMAXDeviceInfo *deviceInfo);
void SeaMAXCloseDevice();
int SeaMAXCloseDeviceHandle(TSeaMAXHandle handle);
bool SeaMAXIsDeviceOpen();
// Read, modify, write of outputs 1 to 4: the mask's points are set or cleared. When the read
// fails nothing is written and its result is returned.
int SeaMAXSetOutputs(quint8 mask, bool set);
int SeaMAXSetOutputsOnHandle(TSeaMAXHandle handle, quint8 mask, bool set);
int SeaMAXReadOutputs(quint8 *states);
int SeaMAXReadOutputsOnHandle(TSeaMAXHandle handle, quint8 *states);
int SeaMAXReadInputs(TSeaMAXHandle handle, quint8 *states);

// One I/O module that its owner opens and closes by itself, beside the shared device.
class TVdEIODevice {
public:
    TVdEIODevice();
    virtual ~TVdEIODevice();
    TVdEIODevice(const TVdEIODevice &) = delete;
    TVdEIODevice &operator=(const TVdEIODevice &) = delete;

    virtual void AfterConstruction() {}
    virtual void BeforeDestruction() {}
    // False when the record is open already (it stays open) or the open failed.
    virtual bool Open();
    // The close result; 0 when nothing was open.
    virtual int Close();
    // Closes, and with a non-empty address takes it and opens; an empty one keeps the address.
    void SetAddress(const QString &address);
    // The output states; 0 when the read fails or nothing is open.
    quint8 ReadOutputs();

    QString Address = QStringLiteral("localhost");
    TSeaMAXHandle Handle = 0;
    std::unique_ptr<TSeaMAXDeviceInfo> DeviceInfo;
};
