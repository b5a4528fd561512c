// Rendering the default ticket to a PDF file through its layout, beside QPdfWriter drawing the
// same texts at the same places directly: what the layout engine costs over plain drawing.
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "JsonDatasets.h"
#include "Platform/Report/PagePainter.h"
#include "Platform/Report/ReportEngine.h"

namespace {

struct TicketReport {
    TicketReport()
    {
        QFile json(QStringLiteral(VENDREL_BENCH_FIXTURES "/ticket.json"));
        json.open(QIODevice::ReadOnly);
        QString error;
        datasets.load(json.readAll(), &error);
        report.loadFromFile(QStringLiteral(VENDREL_BENCH_DATA "/Report/default_ticket-2025.fr3"));
        for (Report::ReportDataset *dataset : datasets.datasets())
            report.addDataset(dataset);
        info.title = QStringLiteral("SH 100231");
        info.author = QStringLiteral("Vendrel");
        info.subject = QStringLiteral("Ticket");
    }
    QTemporaryDir dir;
    JsonDatasets datasets;
    Report::ReportEngine report;
    Report::PdfInfo info;
};

TicketReport &ticket()
{
    static TicketReport instance;
    return instance;
}

void BM_DefaultTicketToPdf(benchmark::State &state)
{
    TicketReport &t = ticket();
    const QString path = t.dir.filePath(QStringLiteral("layout.pdf"));
    for (auto _ : state) {
        t.report.prepareReport();
        if (!t.report.exportToPdf(path, t.info))
            state.SkipWithError("export failed");
    }
}
BENCHMARK(BM_DefaultTicketToPdf)->Unit(benchmark::kMillisecond);

void BM_DefaultTicketPrepare(benchmark::State &state)
{
    TicketReport &t = ticket();
    for (auto _ : state)
        t.report.prepareReport();
}
BENCHMARK(BM_DefaultTicketPrepare)->Unit(benchmark::kMillisecond);

void BM_DirectPdfDrawing(benchmark::State &state)
{
    TicketReport &t = ticket();
    t.report.prepareReport();
    const Report::PreparedPage page = t.report.preparedPages().front();
    std::vector<Report::PreparedItem> texts;
    for (const Report::PreparedItem &item : page.items)
        if (item.kind == Report::PreparedItem::Text && !item.text.isEmpty())
            texts.push_back(item);
    const QString path = t.dir.filePath(QStringLiteral("direct.pdf"));
    for (auto _ : state) {
        QPdfWriter writer(path);
        writer.setResolution(600);
        writer.setTitle(t.info.title);
        writer.setPageLayout(Report::PaperLayout(page));
        QPainter painter(&writer);
        const double scale = writer.resolution() / Report::PixelsPerInch;
        for (const Report::PreparedItem &item : texts) {
            QFont font(item.font.name);
            font.setPixelSize(qRound(item.font.pixelHeight * scale));
            font.setBold(item.font.style & Report::Font::Bold);
            painter.setFont(font);
            const QRectF r(item.rect.x() * scale, item.rect.y() * scale, item.rect.width() * scale, item.rect.height() * scale);
            painter.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, item.text);
        }
        painter.end();
    }
}
BENCHMARK(BM_DirectPdfDrawing)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
