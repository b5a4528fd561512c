// The lamp path of the traffic signal: one SeaMAXSetOutputs (a read of the outputs and a write
// of all four) through the program's wrapper and its Modbus TCP client, beside the bare
// libmodbus read and write of the same points on the same loopback module (vendrel-io-sim), in
// one run; and a whole lamp change as the traffic-signal window makes it (clear, set, read back).
// Goal: the wrapper at most 1.2 times bare libmodbus; a lamp change under 5 ms median.
// Run (Release build): build-release/bench/bench_DigitalIO

#include <QDeadlineTimer>
#include <QProcess>
#include <QTcpServer>
#include <QThread>
#include <benchmark/benchmark.h>
#include <modbus/modbus-tcp.h>
#include <modbus/modbus.h>

#include "BenchSize.h"
#include "BenchMain.h"
#include "Devices/DigitalIO/Seamaxhelpers.h"

namespace {

quint16 modulePort = 0;

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

QString moduleAddress()
{
    return QStringLiteral("127.0.0.1:%1").arg(modulePort);
}

void BM_SetOutputsThroughWrapper(benchmark::State &state)
{
    if (SeaMAXOpenDevice(moduleAddress()) == 0) {
        state.SkipWithError("the simulated module did not open");
        return;
    }
    bool set = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(SeaMAXSetOutputs(0x04, set));
        set = !set;
    }
    SeaMAXCloseDevice();
}
BENCHMARK(BM_SetOutputsThroughWrapper)->Repetitions(BenchCount(5, 1))->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_BareLibmodbusReadAndWrite(benchmark::State &state)
{
    const QByteArray service = QByteArray::number(modulePort);
    modbus_t *context = modbus_new_tcp_pi("127.0.0.1", service.constData());
    if (context)
        modbus_set_slave(context, 1);
    if (!context || modbus_connect(context) == -1) {
        state.SkipWithError("the simulated module did not answer");
        modbus_free(context);
        return;
    }
    modbus_set_response_timeout(context, 0, 500000);
    bool set = true;
    for (auto _ : state) {
        uint8_t points[4] = {};
        modbus_read_bits(context, 0, 4, points);
        points[2] = set ? 1 : 0;
        benchmark::DoNotOptimize(modbus_write_bits(context, 0, 4, points));
        set = !set;
    }
    modbus_close(context);
    modbus_free(context);
}
BENCHMARK(BM_BareLibmodbusReadAndWrite)->Repetitions(BenchCount(5, 1))->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_LampChange(benchmark::State &state)
{
    if (SeaMAXOpenDevice(moduleAddress()) == 0) {
        state.SkipWithError("the simulated module did not open");
        return;
    }
    quint8 lamp = 0x01;
    for (auto _ : state) {
        SeaMAXSetOutputs(0x07, false);
        SeaMAXSetOutputs(lamp, true);
        quint8 outputs = 0;
        benchmark::DoNotOptimize(SeaMAXReadOutputs(&outputs));
        lamp = lamp == 0x04 ? 0x01 : quint8(lamp << 1);
    }
    SeaMAXCloseDevice();
}
BENCHMARK(BM_LampChange)->Repetitions(BenchCount(5, 1))->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QProcess module;
    return RunProgramBenchmarks(
        argc, argv,
        [&] {
            modulePort = freePort();
            // The module's lines are not read here: they go nowhere, so that it never waits on a pipe.
            module.setStandardOutputFile(QProcess::nullDevice());
            module.start(QStringLiteral(VENDREL_IO_SIM), {QStringLiteral("--port"), QString::number(modulePort)});
            module.waitForStarted(5000);
            QDeadlineTimer deadline(5000);
            while (!deadline.hasExpired() && SeaMAXOpenDevice(moduleAddress()) == 0)
                QThread::msleep(20);
            SeaMAXCloseDevice();
        },
        [&] {
            module.terminate();
            module.waitForFinished(3000);
        });
}
