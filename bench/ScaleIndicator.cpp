// The indicator path: frames parsed per second by the framer and parser, beside a bare split
// and number read; and the time from the last byte written on a pseudo-terminal to the
// new-weight message, beside a bare poll and read of the same terminal. Goal: the framer and
// parser within 5x of the bare split and number read.
// Run headless (Release build): build-release/bench/bench_ScaleIndicator

#include <QScopeGuard>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>

#include "BenchSize.h"
#include "PrivateHome.h"
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "Devices/Packethelpers.h"
#include "Devices/Scale/DMScale.h"
#include "Devices/Scale/DMScaleSettings.h"
#include "Devices/Scale/ScaleStringParser.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ports/PacketFramer.h"
#include "Platform/Ports/Port.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Settings/Store/ShippedFiles.h"

#include <QLabel>

#include "ConnectedProgram.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Devices/Scale/DMScaleMessages.h"
#include "Platform/Sys/Program/WindowMessages.h"
#include "Settings/Store/FDConnectionSettings.h"
#include "Agri/Screens/FrameTicketAgri.h"

namespace {

constexpr int framesPerBatch = 10000;

// A stream of 16-character frames such as an indicator sends continuously.
QByteArray frameStream()
{
    QByteArray stream;
    for (int i = 0; i < framesPerBatch; ++i) {
        QByteArray weight = QByteArray::number(10000 + i % 50000);
        stream += "\x02  " + weight.rightJustified(6, ' ') + " lbG \r\n";
    }
    return stream;
}

ScaleParseSettings exampleSettings()
{
    ScaleParseSettings settings;
    settings.startString = QStringLiteral("\x02");
    settings.endString = QStringLiteral("\r");
    settings.statusGross = QStringLiteral("G");
    settings.statusMotion = QStringLiteral("M");
    settings.statusUnits = QStringLiteral("lb");
    return settings;
}

void BM_FramesParsed(benchmark::State &state)
{
    const QByteArray stream = frameStream();
    const ScaleStringParser parser(exampleSettings());
    Ports::PacketFramer framer;
    framer.configure(0, QByteArray("\n"), true);
    // As the scale module does: each packet written into the one string it keeps, then read.
    QString received;
    QString weight;
    qint32 status = 0;
    qint64 sum = 0;
    for (auto _ : state) {
        framer.feed(stream, [&](const QByteArray &packet) {
            Latin1IntoString(packet, received);
            parser.parse(received, weight, status);
            sum += weight.size();
        });
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * framesPerBatch);
}
BENCHMARK(BM_FramesParsed)->Unit(benchmark::kMillisecond);

// The least a program can do: find the line ends and read the number before "lb".
void BM_FramesParsedBare(benchmark::State &state)
{
    const QByteArray stream = frameStream();
    qint64 sum = 0;
    for (auto _ : state) {
        const char *p = stream.constData();
        const char *end = p + stream.size();
        while (p < end) {
            const char *eol = static_cast<const char *>(memchr(p, '\n', size_t(end - p)));
            if (!eol)
                break;
            const char *stx = static_cast<const char *>(memchr(p, '\x02', size_t(eol - p)));
            if (stx)
                sum += strtol(stx + 1, nullptr, 10);
            p = eol + 1;
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * framesPerBatch);
}
BENCHMARK(BM_FramesParsedBare)->Unit(benchmark::kMillisecond);

struct Pty {
    int master = -1;
    int slave = -1;
    QString path;
    Pty()
    {
        char name[256] = {};
        termios raw{};
        cfmakeraw(&raw);
        openpty(&master, &slave, name, &raw, nullptr);
        path = QString::fromLocal8Bit(name);
    }
    ~Pty()
    {
        ::close(master);
        ::close(slave);
    }
};

void reportLatencies(benchmark::State &state, std::vector<double> &micros)
{
    if (micros.empty())
        return;
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

void BM_ByteToWeightMessage(benchmark::State &state)
{
    Pty pty;
    int messages = 0;
    QObject screen;
    Sys::InstallMessageMap(&screen, [&](Sys::WindowMessage &message) {
        if (message.msg == WM_SCALE_WEIGHT)
            ++messages;
    });
    TDMScale scale(nullptr, nullptr, nullptr);
    scale.NotifyWindow = &screen;
    scale.EnableDataSources();
    scale.SetScaleName(QStringLiteral("Bench"));
    Data::Dataset *port = scale.Settings->QueryScalePort;
    port->edit();
    port->fieldByName(QStringLiteral("port_name"))->setValue(pty.path);
    port->post();
    Data::Dataset *packet = scale.Settings->QueryScaleDataPacket;
    packet->edit();
    packet->fieldByName(QStringLiteral("end_string"))->setValue(QStringLiteral("^M"));
    packet->post();
    scale.PortConnect->trigger();
    if (!scale.IsPortOpen()) {
        state.SkipWithError("the pseudo-terminal does not open");
        return;
    }
    const QByteArray frame("\x02  12340 lbG   \r");
    std::vector<double> micros;
    for (auto _ : state) {
        const int before = messages;
        const auto start = std::chrono::steady_clock::now();
        if (::write(pty.master, frame.constData(), size_t(frame.size())) != frame.size())
            state.SkipWithError("write failed");
        QDeadlineTimer deadline(2000);
        while (messages == before && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        micros.push_back(elapsed.count() * 1e6);
    }
    reportLatencies(state, micros);
}
BENCHMARK(BM_ByteToWeightMessage)->UseManualTime()->Iterations(BenchCount(2000, 20))->Unit(benchmark::kMicrosecond);

// The same terminal read bare: poll and read until the frame's last byte is in.
void BM_ByteToReadBare(benchmark::State &state)
{
    Pty pty;
    const QByteArray frame("\x02  12340 lbG   \r");
    std::vector<double> micros;
    char buffer[256];
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (::write(pty.master, frame.constData(), size_t(frame.size())) != frame.size())
            state.SkipWithError("write failed");
        qsizetype got = 0;
        while (got < frame.size()) {
            pollfd fd{pty.slave, POLLIN, 0};
            if (::poll(&fd, 1, 2000) <= 0)
                break;
            const ssize_t n = ::read(pty.slave, buffer, sizeof buffer);
            if (n <= 0)
                break;
            got += n;
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        micros.push_back(elapsed.count() * 1e6);
    }
    reportLatencies(state, micros);
}
BENCHMARK(BM_ByteToReadBare)->UseManualTime()->Iterations(BenchCount(2000, 20))->Unit(benchmark::kMicrosecond);

// The agricultural screen over a fresh SQLite database, its scale made (no indicator behind it):
// what a new-weight message costs the screen.
struct AgriScreenProgram {
    std::unique_ptr<DialogAnswerer> answerer;
    std::unique_ptr<TDMDatabase> database;
    std::unique_ptr<TFrameTicketAgri> screen;

    AgriScreenProgram()
    {
        // Inside the run's private home, which goes with everything in it at the end of the run.
        const QString file = QDir::home().filePath(QStringLiteral("bench-scale.sqlite"));
        {
            TFDConnectionSettings settings(QStringLiteral("DataSource"));
            // Written as the block ends: a settings object stores only when asked.
            const auto storeOnLeaving = qScopeGuard([&settings] { settings.Save(); });
            settings.SetDriverID(QStringLiteral("SQLite"));
            settings.DatabaseFile = file;
        }
        ConnectProgram(answerer, database);
        DMLookupTables = new TDMLookupTables;
        DMLookupTables->LoadTicketTables();
        screen.reset(Ui::Create<TFrameTicketAgri>(nullptr));
        screen->TimerOpenScaleTimer();
        screen->SetAllowedWeight(30000);
        screen->SetTotalTare(12000);
    }
};

std::unique_ptr<AgriScreenProgram> &agriScreenProgram()
{
    static std::unique_ptr<AgriScreenProgram> program;
    return program;
}

AgriScreenProgram &agriScreen()
{
    if (!agriScreenProgram())
        agriScreenProgram() = std::make_unique<AgriScreenProgram>();
    return *agriScreenProgram();
}

// The screen's handling of WM_SCALE_WEIGHT: the scale's weight taken, net and over/under
// computed, the captions, the image and the colour set.
void BM_AgriScreenWeightMessage(benchmark::State &state)
{
    TFrameTicketAgri *screen = agriScreen().screen.get();
    TDMScale *scale = screen->ScaleModule();
    int i = 0;
    for (auto _ : state) {
        scale->WeightText = QString::number(29000 + (i++ % 2000));
        Sys::SendMessage(screen, WM_SCALE_WEIGHT);
    }
    benchmark::DoNotOptimize(screen->NetWeight);
}
BENCHMARK(BM_AgriScreenWeightMessage)->Unit(benchmark::kMicrosecond);

// The same four label texts set bare.
void BM_AgriScreenFourLabelsBare(benchmark::State &state)
{
    TFrameTicketAgri *screen = agriScreen().screen.get();
    QLabel *labels[] = {screen->LabelNetWtValue, screen->LabelTareValue, screen->LabelAllowed, screen->LabelOverUnderValue};
    int i = 0;
    for (auto _ : state) {
        const int weight = 29000 + (i++ % 2000);
        labels[0]->setText(QString::number(weight - 12000));
        labels[1]->setText(QStringLiteral("12000"));
        labels[2]->setText(QStringLiteral("30000"));
        labels[3]->setText(QString::number(weight - 30000));
    }
}
BENCHMARK(BM_AgriScreenFourLabelsBare)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // A home of its own, so that the scale settings file of the run leaves no trace.
    QTemporaryDir home;
    UsePrivateBenchHome(home);
    QApplication app(argc, argv);
    InstallShippedFiles(QStringLiteral(VENDREL_REPOSITORY_DATA_DIR), TDMFolderUtils().GetDataFolder());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The screen goes before the application it lives in.
    agriScreenProgram().reset();
    return 0;
}
