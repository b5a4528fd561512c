#include "Devices/DigitalIO/DigitalIOLayer.h"

#include <QScopeGuard>
#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <unordered_map>
#include <vector>

#include "Helper/System/VersionHelpers.h"
#include "Platform/Ports/ModbusTcpClient.h"
#include "Platform/Ui/Dialogs/WorkBeside.h"

namespace DigitalIO {

namespace {

using Ports::ModbusTcpClient;

constexpr int PointCount = 4;

struct Search {
    QStringList candidates;
    QStringList found;
    int current = -1;
};

struct Device {
    std::shared_ptr<ModbusTcpClient> client;
    bool failed = false;
};

struct State {
    quint32 nextHandle = 1;
    std::unordered_map<quint32, Search> searches;
    std::unordered_map<quint32, Device> devices;

    quint32 newHandle()
    {
        if (nextHandle == 0)
            nextHandle = 1;
        return nextHandle++;
    }
};

State &state()
{
    static State layer;
    return layer;
}

std::unique_ptr<ModbusTcpClient> clientFor(const QString &address)
{
    const std::optional<ModbusTcpClient::Endpoint> endpoint = ModbusTcpClient::ParseAddress(address);
    if (!endpoint)
        return nullptr;
    return std::make_unique<ModbusTcpClient>(*endpoint, ConnectTimeoutMs, AnswerTimeoutMs);
}

// One connection and one read of the outputs: a module that accepts the connection and then
// drops it, or answers nothing, is not there.
int connectAndReadOutputs(ModbusTcpClient &client)
{
    int result = client.connect();
    if (result == ModbusTcpClient::Ok) {
        quint8 states = 0;
        result = client.readCoils(0, PointCount, states);
    }
    return result;
}

int probe(const QString &address)
{
    std::unique_ptr<ModbusTcpClient> client = clientFor(address);
    if (!client)
        return ModbusTcpClient::NoConnection;
    return connectAndReadOutputs(*client);
}

// A module answers a search or an open within its time-outs, a second at most, and the window
// waits for it beside it (painting, its timers running); only an address whose name takes its
// time to look up keeps it longer, and then a progress window shows, with Cancel.
constexpr int WaitShowAfterMs = 1500;
const QString WaitTitle = QStringLiteral("I/O Modules");

// Waits beside the window under way: a timer that comes meanwhile (a screen's keep-alive) asks
// no module again, it is told what was known before.
int waitsUnderWay = 0;

// Runs the work (which holds nothing of the caller's: a Cancel leaves it to end on its own) beside
// the window; false when cancelled.
bool waitBeside(const QString &text, const std::function<void()> &work)
{
    ++waitsUnderWay;
    const auto counted = qScopeGuard([] { --waitsUnderWay; });
    return Ui::RunBesideUntilCancelled(WaitTitle, text, work, WaitShowAfterMs);
}

// The result of probing each address, all at once, each on a thread of its own: modules that do
// not answer hold the search for their time-outs once, not once for each address. NoAnswer for
// each when cancelled.
std::vector<int> probeAll(const QStringList &addresses)
{
    const std::vector<int> none(size_t(addresses.size()), ModbusTcpClient::NoAnswer);
    if (addresses.isEmpty())
        return none;
    const auto results = std::make_shared<std::vector<std::atomic_int>>(size_t(addresses.size()));
    const bool ended = waitBeside(QStringLiteral("Looking for the I/O modules at %1...").arg(addresses.join(QStringLiteral(", "))),
                                  [results, addresses] {
                                      std::vector<std::thread> probes;
                                      for (qsizetype i = 0; i < addresses.size(); ++i)
                                          probes.emplace_back([results, i, address = addresses.at(i)] { (*results)[size_t(i)] = probe(address); });
                                      for (std::thread &one : probes)
                                          one.join();
                                  });
    if (!ended)
        return none;
    std::vector<int> answers;
    for (const std::atomic_int &result : *results)
        answers.push_back(result);
    return answers;
}

// The device a call may use: none when it is unknown or has failed before.
Device *usableDevice(quint32 handle)
{
    auto found = state().devices.find(handle);
    if (found == state().devices.end() || found->second.failed || !found->second.client->isConnected())
        return nullptr;
    return &found->second;
}

int noted(Device &device, int result)
{
    if (result < 0 && result != ModbusTcpClient::ExceptionAnswer) {
        device.failed = true;
        device.client->close();
    }
    return result;
}

} // namespace

// The layer ships with the program and carries its version.
void Version(qint32 &major, qint32 &minor, qint32 &release, qint32 &build)
{
    const QStringList parts = GetProductVersion().split(QLatin1Char('.'));
    qint32 *numbers[] = {&major, &minor, &release, &build};
    for (int i = 0; i < 4; ++i)
        *numbers[i] = i < parts.size() ? parts.at(i).toInt() : 0;
}

quint32 OpenSearch(const QStringList &candidates)
{
    const quint32 handle = state().newHandle();
    Search search;
    for (const QString &candidate : candidates) {
        const QString address = candidate.trimmed();
        if (!address.isEmpty() && !search.candidates.contains(address, Qt::CaseInsensitive))
            search.candidates.append(address);
    }
    state().searches.emplace(handle, std::move(search));
    return handle;
}

int ReleaseSearch(quint32 search)
{
    return state().searches.erase(search) ? 0 : -1;
}

int SearchCount(quint32 handle)
{
    auto search = state().searches.find(handle);
    if (search == state().searches.end())
        return 0;
    if (waitsUnderWay > 0)
        return int(search->second.found.size());
    const QStringList candidates = search->second.candidates;
    const std::vector<int> answers = probeAll(candidates);
    // The screen may have ended the search meanwhile.
    search = state().searches.find(handle);
    if (search == state().searches.end())
        return 0;
    QStringList found;
    for (qsizetype i = 0; i < candidates.size(); ++i)
        if (answers.at(size_t(i)) == ModbusTcpClient::Ok)
            found.append(candidates.at(i));
    search->second.found = found;
    search->second.current = found.isEmpty() ? -1 : 0;
    return int(found.size());
}

int SearchFirst(quint32 handle)
{
    auto search = state().searches.find(handle);
    if (search == state().searches.end())
        return -1;
    search->second.current = search->second.found.isEmpty() ? -1 : 0;
    return 0;
}

int SearchNext(quint32 handle)
{
    auto search = state().searches.find(handle);
    if (search == state().searches.end() || search->second.current < 0 || search->second.current + 1 >= search->second.found.size())
        return 1;
    ++search->second.current;
    return 0;
}

int SearchAddress(quint32 handle, char *buffer, int size)
{
    auto search = state().searches.find(handle);
    if (search == state().searches.end() || search->second.current < 0 || !buffer)
        return -1;
    const QByteArray address = search->second.found.at(search->second.current).toLocal8Bit();
    if (address.size() + 1 > size)
        return -1;
    std::memcpy(buffer, address.constData(), size_t(address.size()) + 1);
    return 0;
}

int SearchPing(quint32 handle)
{
    auto search = state().searches.find(handle);
    if (search == state().searches.end())
        return -1;
    if (search->second.current < 0 || waitsUnderWay > 0)
        return 0;
    return probeAll({search->second.found.at(search->second.current)}).front() == ModbusTcpClient::Ok ? 0 : -1;
}

int OpenDevice(quint32 &device, const QByteArray &address)
{
    device = 0;
    const std::shared_ptr<ModbusTcpClient> client = clientFor(QString::fromLocal8Bit(address));
    if (!client)
        return ModbusTcpClient::NoConnection;
    if (waitsUnderWay > 0)
        return ModbusTcpClient::NoAnswer;
    const auto result = std::make_shared<std::atomic_int>(ModbusTcpClient::NoAnswer);
    if (!waitBeside(QStringLiteral("Opening the I/O module at %1...").arg(QString::fromLocal8Bit(address)),
                    [client, result] { *result = connectAndReadOutputs(*client); }))
        return ModbusTcpClient::NoAnswer;
    if (*result != ModbusTcpClient::Ok)
        return *result;
    device = state().newHandle();
    state().devices.emplace(device, Device{client, false});
    return 0;
}

int ReadDeviceInfo(quint32 handle, quint8 *info, int size)
{
    auto device = state().devices.find(handle);
    if (device == state().devices.end() || !info || size < DeviceInfoSize)
        return -1;
    // The unit, the port and the host's first letters: enough to tell two modules apart.
    const ModbusTcpClient::Endpoint &endpoint = device->second.client->endpoint();
    std::memset(info, 0, size_t(size));
    info[0] = quint8(endpoint.unit);
    info[1] = quint8(endpoint.port >> 8);
    info[2] = quint8(endpoint.port & 0xff);
    const QByteArray host = endpoint.host.toLatin1().left(DeviceInfoSize - 4);
    std::memcpy(info + 3, host.constData(), size_t(host.size()));
    return 0;
}

int CloseDevice(quint32 handle)
{
    return state().devices.erase(handle) ? 0 : -1;
}

int ReadOutputs(quint32 handle, quint8 &states)
{
    Device *device = usableDevice(handle);
    if (!device)
        return ModbusTcpClient::NoConnection;
    return noted(*device, device->client->readCoils(0, PointCount, states));
}

int WriteOutputs(quint32 handle, quint8 states)
{
    Device *device = usableDevice(handle);
    if (!device)
        return ModbusTcpClient::NoConnection;
    return noted(*device, device->client->writeCoils(0, PointCount, quint8(states & 0x0F)));
}

int ReadInputs(quint32 handle, quint8 &states)
{
    Device *device = usableDevice(handle);
    if (!device)
        return ModbusTcpClient::NoConnection;
    return noted(*device, device->client->readDiscreteInputs(0, PointCount, states));
}

} // namespace DigitalIO
