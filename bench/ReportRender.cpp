// Rendering the default ticket to a PDF file through its layout, beside QPdfWriter drawing the
// same texts at the same places directly: what the layout engine costs over plain drawing. Goal
// (Release build): the ticket's PDF within 1.5x of the direct drawing.
// Then a list of 50 tickets prepared by the agricultural ticket report beside the standard one
// over the same SQLite database (each list sent to a PDF printer once).
#include <QScopeGuard>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QPrinter>
#include <memory>

#include "BenchMain.h"
#include "ConnectedProgram.h"
#include "Database/DMDatabase.h"
#include "Database/DMFireDACDrivers.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Helper/Ui/CustomMessageDialogForm.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "JsonDatasets.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Report/Engine/PagePainter.h"
#include "Platform/Report/Engine/ReportEngine.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Reports/Tickets/DMReportCustomTicket.h"
#include "Agri/Print/DMReportCustomTicketAgri.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Settings/Store/FDConnectionSettings.h"
#include "Settings/Store/ShippedFiles.h"
#include "Tickets/Data/DMTicketNumber.h"
#include "Tickets/Tables/TicketTableFamily.h"
#include "support/Operator/Dialogs.h"

namespace {

// The fixture shared by the three single-ticket benchmarks. Members are destroyed in reverse
// order, so report, which is handed pointers to the datasets, goes before datasets; keep that
// order of declaration.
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

// Built on the first call and kept until the program exits. Each caller asks for it ahead of its
// timed loop, so loading the layout and data is not measured.
TicketReport &ticket()
{
    static TicketReport instance;
    return instance;
}

void BM_DefaultTicketToPdf(benchmark::State &state)
{
    TicketReport &t = ticket();
    const QString path = t.dir.filePath(QStringLiteral("layout.pdf"));
    // Preparing is repeated in every pass, so the figure covers layout and export together;
    // BM_DefaultTicketPrepare gives the layout share alone.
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

// The yardstick takes its texts and places from one preparation made before the timing starts, so
// the loop measures only font setup, drawing and PDF writing.
void BM_DirectPdfDrawing(benchmark::State &state)
{
    TicketReport &t = ticket();
    t.report.prepareReport();
    // Copied by value, so the page stays valid whatever the engine does later. front() needs at
    // least one prepared page.
    const Report::PreparedPage page = t.report.preparedPages().front();
    std::vector<Report::PreparedItem> texts;
    // Only items with text to show are kept; whatever else the page holds is not drawn, which
    // makes the yardstick plain text output.
    for (const Report::PreparedItem &item : page.items)
        if (item.kind == Report::PreparedItem::Text && !item.text.isEmpty())
            texts.push_back(item);
    const QString path = t.dir.filePath(QStringLiteral("direct.pdf"));
    for (auto _ : state) {
        // Writer and painter are made anew in each pass, so that every pass writes one complete
        // file. Resolution and page layout are set before the painter begins, because they must
        // hold for the first page.
        QPdfWriter writer(path);
        writer.setResolution(600);
        writer.setTitle(t.info.title);
        writer.setPageLayout(Report::PaperLayout(page));
        QPainter painter(&writer);
        // Converts layout pixels to device pixels: an item one inch wide measures PixelsPerInch
        // units in the layout and 600 on the writer.
        const double scale = writer.resolution() / Report::PixelsPerInch;
        for (const Report::PreparedItem &item : texts) {
            QFont font(item.font.name);
            // Sized in device pixels with the same factor as the rectangles, so text and boxes
            // keep their proportions; rounded because Qt takes a whole pixel size.
            font.setPixelSize(qRound(item.font.pixelHeight * scale));
            font.setBold(item.font.style & Report::Font::Bold);
            painter.setFont(font);
            const QRectF r(item.rect.x() * scale, item.rect.y() * scale, item.rect.width() * scale, item.rect.height() * scale);
            painter.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, item.text);
        }
        // Finishes the document inside the timed pass, while the writer still exists.
        painter.end();
    }
}
BENCHMARK(BM_DirectPdfDrawing)->Unit(benchmark::kMillisecond);

// ---- a list of tickets through the two ticket report modules ----

constexpr int listSize = 50;

// A layout that prints each ticket with its truck, order and order item.
const QByteArray ListLayout =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TfrxReport Version=\"6.0\"><TfrxReportPage Name=\"Page1\" PaperWidth=\"210\" "
    "PaperHeight=\"297\" PaperSize=\"9\"><TfrxMasterData Name=\"MD\" Top=\"0\" Height=\"20\" DataSetName=\"Ticket\" "
    "StartNewPage=\"True\"><TfrxMemoView Name=\"S\" Left=\"0\" Top=\"0\" Width=\"500\" Height=\"18\" Text=\"Ticket "
    "[Ticket.&#34;serial_number&#34;] [Truck.&#34;truck_id&#34;] [Order.&#34;contract_id&#34;] [OrderItem.&#34;item&#34;]\"/>"
    "</TfrxMasterData></TfrxReportPage></TfrxReport>\n";

// The setup of both list benchmarks. The report modules are declared after the database so that
// they are destroyed before it. Lambdas made in the constructor hold this object's address, so it
// must not be copied or moved.
struct TicketList {
    std::unique_ptr<DialogAnswerer> answerer;
    std::unique_ptr<TDMDatabase> database;
    std::unique_ptr<TDMReportCustomTicket> standard;
    std::unique_ptr<TDMReportCustomTicketAgri> agri;
    QTemporaryDir dir;
    QStringList serials;
    int truckOpens = 0;

    TicketList()
    {
        InstallShippedFiles(QStringLiteral(VENDREL_BENCH_DATA), TDMFolderUtils().GetDataFolder());
        {
            // The block closes before ConnectProgram, so the driver and database file are already
            // stored when the program connects.
            TFDConnectionSettings settings(QStringLiteral("DataSource"));
            // Written as the block ends: a settings object stores only when asked.
            const auto storeOnLeaving = qScopeGuard([&settings] { settings.Save(); });
            settings.SetDriverID(QStringLiteral("SQLite"));
            settings.DatabaseFile = dir.filePath(QStringLiteral("list.sqlite"));
        }
        ConnectProgram(answerer, database);
        DMLookupTables = new TDMLookupTables;
        DMLookupTables->LoadTicketTables();
        TicketTableFamily::Update(nullptr);
        // The shipment_ticket table has to exist before the ALTER TABLE and INSERT statements
        // further down.
        TicketTableFamily::UpdateFamily(QStringLiteral("shipment_ticket"));
        for (const char *folder : {"DMCompanyInfo", "DMTruck", "DMCustomer", "DMMeasurementUnit"})
            database->RunCreateScripts(database->GetSQLFolderName() + QLatin1Char('/') + QLatin1String(folder), QLatin1String(folder), QString());
        Data::Connection *db = database->GetConnection();
        // The grading columns the agricultural modules' upgrade gives a site's ticket tables,
        // which the agricultural ticket query reads.
        for (const char *column : {"moisture", "shrinkage", "drying_cost", "test_weight", "fines"})
            db->execSQL(QStringLiteral("ALTER TABLE shipment_ticket ADD COLUMN %1 DOUBLE PRECISION").arg(QLatin1String(column)));
        for (int i = 1; i <= listSize; ++i) {
            // Fifty tickets share 25 trucks and 10 orders: tickets 1 and 26 both carry T1, and
            // tickets 10, 20, 30, 40 and 50 all carry O0.
            const int truck = i % 25, order = i % 10;
            // The first 25 numbers run through every remainder once, so each truck gets exactly
            // one row; number 25 supplies T0. The orders below work the same way with 10.
            if (i <= 25)
                db->execSQL(QStringLiteral("INSERT INTO vndrel30_truck (row_id, truck_id, agw, rgw) VALUES (:r, :t, 40000, 42000)"),
                            {i, QStringLiteral("T%1").arg(i % 25)});
            if (i <= 10) {
                db->execSQL(QStringLiteral("INSERT INTO vndrel30_contract (row_id, customer_id, contract_id) VALUES (:r, 'C', :o)"),
                            {i, QStringLiteral("O%1").arg(i % 10)});
                // The item repeats both the row number and the id of its order, so it can be found
                // by either.
                db->execSQL(QStringLiteral("INSERT INTO vndrel30_contract_item (contract_row_id, contract_id, item) VALUES (:r, :o, '1')"),
                            {i, QStringLiteral("O%1").arg(i % 10)});
            }
            db->execSQL(QStringLiteral("INSERT INTO shipment_ticket (serial_number, ml_uuid, truck_id, customer_id, contract_id, item, gross, tare) "
                                       "VALUES (:s, :u, :t, 'C', :o, '1', 30000, 12000)"),
                        {i, QStringLiteral("u%1").arg(i), QStringLiteral("T%1").arg(truck), QStringLiteral("O%1").arg(order)});
            serials << QString::number(i);
        }
        const QString layout = dir.filePath(QStringLiteral("list.fr3"));
        QFile file(layout);
        file.open(QIODevice::WriteOnly);
        file.write(ListLayout);
        // Closing flushes the layout to disk before the two modules load it by path.
        file.close();
        // The factory is set for the engine class, not for one report, so both modules print
        // through it. It ignores the name passed in, and every job goes to the same job.pdf.
        Report::ReportEngine::setPrinterFactory([this](const QString &) {
            auto printer = std::make_unique<QPrinter>();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(dir.filePath(QStringLiteral("job.pdf")));
            return printer;
        });
        standard = std::make_unique<TDMReportCustomTicket>();
        standard->LoadTicketFormat(layout);
        // A print dialog would wait for a user in the middle of a timed pass.
        standard->SetShowPrintDialog(false);
        agri = std::make_unique<TDMReportCustomTicketAgri>();
        agri->LoadTicketFormat(layout);
        agri->SetShowPrintDialog(false);
        // Counts each opening of the truck query, from whichever call, which is why the benchmark
        // sets the counter back before its loop.
        QObject::connect(agri->FDQueryTruck, &Data::Dataset::afterOpen, [this] { ++truckOpens; });
    }
};

// Filled by the setup callback in main and null outside the run; the list benchmarks use it
// without checking.
TicketList *list = nullptr;

void BM_StandardTicketList(benchmark::State &state)
{
    for (auto _ : state)
        list->standard->PrintTicketList(QStringLiteral("shipment_ticket"), list->serials, false, 1);
    // Pages of the last list only. The layout starts a new page for each ticket, so this can be
    // compared with the other module's count.
    state.counters["pages"] = double(list->standard->GetReport()->preparedPages().size());
}
BENCHMARK(BM_StandardTicketList)->Unit(benchmark::kMillisecond);

// The ticket query is closed before each list, as a sent job leaves it, so that every list
// reads its tickets and their related rows again.
void BM_AgriTicketList(benchmark::State &state)
{
    // The benchmark library may call this function several times while it settles the number of
    // passes; openings left from an earlier call would inflate the average.
    list->truckOpens = 0;
    int lists = 0;
    for (auto _ : state) {
        list->agri->FDQueryTicket->close();
        list->agri->PrintTicketList(QStringLiteral("shipment_ticket"), list->serials, false, 1);
        ++lists;
    }
    state.counters["pages"] = double(list->agri->frxReport1->preparedPages().size());
    // An average of 50 means one truck query per ticket, 25 one per distinct truck: 500 openings
    // over 20 lists give 25. The lower bound of 1 avoids dividing by zero when no pass ran.
    state.counters["truck_queries_per_list"] = double(list->truckOpens) / std::max(1, lists);
}
BENCHMARK(BM_AgriTicketList)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunProgramBenchmarks(
        argc, argv, [] { list = new TicketList; },
        [] {
            // Cleared before the delete, because the factory holds the address of the list and
            // reads its folder.
            Report::ReportEngine::setPrinterFactory(nullptr);
            delete list;
            list = nullptr;
        });
}
