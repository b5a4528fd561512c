#pragma once

#include <QByteArray>
#include <QStringList>
#include <QtGlobal>

// The digital I/O modules' own layer beneath the wrapper functions (Seamaxhelpers): searches
// and devices kept by handle, each call blocking until the module answered or a time-out ran
// out. A module is a Modbus TCP unit: outputs 1 to 4 are coils 0 to 3, inputs 1 to 4 discrete
// inputs 0 to 3, bit 0x01 point 1.
//
// Modbus TCP has no discovery: a search probes the candidate addresses it was opened with, one
// coil read each, and keeps those that answered, in candidate order, without repeats (letter
// case ignored).
//
// A search's probes (all candidates at once), its ping and the open of a device wait beside the
// window: a module that does not answer, or several, hold the window's thread for none of their
// time-outs. A probe, ping or open asked while one waits (a keep-alive timer that came meanwhile)
// asks no module: the count found before, "alive", and -2.
//
// Negative results: -1 no connection, -2 no answer in time, -3 an exception answer, -4 a
// malformed answer. After a failed call on an open device (other than an exception answer) its
// later calls fail at once with -1 until the device is opened again, so that a module that has
// gone costs its time-outs once.
namespace DigitalIO {

constexpr int ConnectTimeoutMs = 500;
constexpr int AnswerTimeoutMs = 500;
constexpr int AddressBufferSize = 32;
constexpr int DeviceInfoSize = 20;

// The layer's version numbers.
void Version(qint32 &major, qint32 &minor, qint32 &release, qint32 &build);

// Opens a search over the candidates; the handle is never 0.
quint32 OpenSearch(const QStringList &candidates);
int ReleaseSearch(quint32 search);
// Probes the candidates and gives the number that answered (0 for an unknown search).
int SearchCount(quint32 search);
int SearchFirst(quint32 search);
// 0 when the search moved to a further device, 1 when there is none.
int SearchNext(quint32 search);
// 0 when the current device's address, NUL-terminated, fits the buffer of AddressBufferSize.
int SearchAddress(quint32 search, char *buffer, int size);
// -1 when the current device does not answer a read; a search without one answers 0.
int SearchPing(quint32 search);

// Connects to the module and reads its outputs once; on success `device` is a new handle.
int OpenDevice(quint32 &device, const QByteArray &address);
int ReadDeviceInfo(quint32 device, quint8 *info, int size);
int CloseDevice(quint32 device);
int ReadOutputs(quint32 device, quint8 &states);
int WriteOutputs(quint32 device, quint8 states);
int ReadInputs(quint32 device, quint8 &states);

} // namespace DigitalIO
