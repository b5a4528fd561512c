// The grid frame over 100,000 ticket rows against a bare QTableView over the same values: the
// first paint after building the columns and binding the rows, one scroll step of a page, and
// the scroll to the end. Goal: the grid frame's first paint within 2x of the bare view's.
// Run headless (offscreen unless QT_QPA_PLATFORM says otherwise): build-release/bench/bench_GridFrame

#include <QAbstractTableModel>
#include <QApplication>
#include <QDateTime>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "PrivateHome.h"
#include <memory>

#include "Grids/Screens/FrameQGrid.h"
#include "Grids/InitQGrid.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Settings/Store/ShippedFiles.h"

namespace {

constexpr int ticketRows = 100000;
const QStringList customers = {QStringLiteral("ACME"), QStringLiteral("BETA"), QStringLiteral("CORA"), QStringLiteral("DUNE")};

// The ticket table the grids show, made once.
Data::MemTable &tickets()
{
    static Data::MemTable *table = [] {
        auto *t = new Data::MemTable;
        t->addFieldDef(QStringLiteral("serial_number"), Data::FieldType::Integer);
        t->addFieldDef(QStringLiteral("ticket_date"), Data::FieldType::DateTime);
        t->addFieldDef(QStringLiteral("customer_id"), Data::FieldType::String, 20);
        t->addFieldDef(QStringLiteral("material_code"), Data::FieldType::String, 20);
        t->addFieldDef(QStringLiteral("truck_id"), Data::FieldType::String, 20);
        t->addFieldDef(QStringLiteral("gross"), Data::FieldType::Integer);
        t->addFieldDef(QStringLiteral("tare"), Data::FieldType::Integer);
        t->addFieldDef(QStringLiteral("net"), Data::FieldType::Integer);
        t->addFieldDef(QStringLiteral("price"), Data::FieldType::Currency);
        t->addFieldDef(QStringLiteral("paid"), Data::FieldType::Boolean);
        t->open();
        const QDateTime start(QDate(2024, 3, 5), QTime(6, 0));
        for (int i = 0; i < ticketRows; ++i)
            t->appendRecord({i + 1, start.addSecs(60 * i), customers[i % 4], QStringLiteral("MAT%1").arg(i % 40),
                             QStringLiteral("TRK%1").arg(i % 300), 30000 + i % 1000, 12000, 18000 + i % 1000, 12.5 + i % 7, i % 2 == 0});
        t->first();
        return t;
    }();
    return *table;
}

// The same values as plain texts in a minimal model: what a bare QTableView paints.
class BareModel : public QAbstractTableModel {
public:
    BareModel()
    {
        Data::MemTable &t = tickets();
        m_columns = t.fieldCount();
        m_texts.reserve(size_t(ticketRows) * m_columns);
        for (int row = 0; row < ticketRows; ++row)
            for (const Data::Field *field : t.fields())
                m_texts.push_back(t.displayTextAt(row, field));
    }
    int rowCount(const QModelIndex & = {}) const override { return ticketRows; }
    int columnCount(const QModelIndex & = {}) const override { return m_columns; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(m_texts[size_t(index.row()) * m_columns + index.column()]) : QVariant();
    }

private:
    int m_columns = 0;
    std::vector<QString> m_texts;
};

// Made once, as the ticket table is: its million texts are the same for every benchmark.
BareModel &bareModel()
{
    static BareModel *model = new BareModel;
    return *model;
}

QObject &owner()
{
    static QObject o;
    o.setObjectName(QStringLiteral("BenchTickets"));
    return o;
}

// A frame as a ticket screen builds it, shown at screen size.
std::unique_ptr<TFrameQGrid> buildFrame(Data::DataSource &source)
{
    auto frame = std::make_unique<TFrameQGrid>(&owner());
    frame->setObjectName(QStringLiteral("FFrameQGridTickets"));
    InitQGridFromFields(frame.get(), frame->cxGridFrameQGridDBTableView1, &source);
    frame->SetDataSource(&source);
    frame->RestoreLayout();
    frame->resize(1366, 700);
    frame->show();
    return frame;
}

// Paints the rows in sight into a picture: what the screen would show, whether or not the
// platform exposes the window.
void paint(QTableView *table)
{
    benchmark::DoNotOptimize(table->viewport()->grab());
}

void BM_BareTableViewFirstPaint(benchmark::State &state)
{
    for (auto _ : state) {
        QTableView view;
        view.setModel(&bareModel());
        view.resize(1366, 700);
        view.show();
        paint(&view);
    }
}
BENCHMARK(BM_BareTableViewFirstPaint)->Unit(benchmark::kMillisecond);

void BM_GridFrameFirstPaint(benchmark::State &state)
{
    Data::DataSource source(&tickets());
    for (auto _ : state) {
        auto frame = buildFrame(source);
        paint(frame->cxGridFrameQGridDBTableView1->table());
        state.PauseTiming();
        frame.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GridFrameFirstPaint)->Unit(benchmark::kMillisecond);

// One page down and its repaint, over and over until the end, then back to the top.
void scrollSteps(benchmark::State &state, QTableView *table)
{
    QScrollBar *bar = table->verticalScrollBar();
    for (auto _ : state) {
        const int next = bar->value() + bar->pageStep();
        bar->setValue(next > bar->maximum() ? 0 : next);
        paint(table);
    }
}

void BM_BareTableViewScrollStep(benchmark::State &state)
{
    QTableView view;
    view.setModel(&bareModel());
    view.resize(1366, 700);
    view.show();
    scrollSteps(state, &view);
}
BENCHMARK(BM_BareTableViewScrollStep)->Unit(benchmark::kMillisecond);

void BM_GridFrameScrollStep(benchmark::State &state)
{
    Data::DataSource source(&tickets());
    auto frame = buildFrame(source);
    scrollSteps(state, frame->cxGridFrameQGridDBTableView1->table());
}
BENCHMARK(BM_GridFrameScrollStep)->Unit(benchmark::kMillisecond);

void BM_GridFrameScrollToEnd(benchmark::State &state)
{
    Data::DataSource source(&tickets());
    auto frame = buildFrame(source);
    QTableView *table = frame->cxGridFrameQGridDBTableView1->table();
    for (auto _ : state) {
        table->scrollToBottom();
        paint(table);
        state.PauseTiming();
        table->scrollToTop();
        paint(table);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GridFrameScrollToEnd)->Unit(benchmark::kMillisecond);

// Sorting and grouping all rows in memory, as a click on a header or the group-by box does.
void BM_GridFrameSortAndGroup(benchmark::State &state)
{
    Data::DataSource source(&tickets());
    auto frame = buildFrame(source);
    Ui::GridTableView *view = frame->cxGridFrameQGridDBTableView1;
    Ui::GridColumn *customer = view->findColumnByFieldName(QStringLiteral("customer_id"));
    Ui::GridColumn *net = view->findColumnByFieldName(QStringLiteral("net"));
    for (auto _ : state) {
        view->setSortOrder(net, Ui::GridSortOrder::Descending);
        view->setGroupIndex(customer, 0);
        view->expandAll();
        paint(view->table());
        state.PauseTiming();
        view->clearGrouping();
        view->clearSorting();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GridFrameSortAndGroup)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // A home of its own, so that the grid's settings files of the run leave no trace.
    QTemporaryDir home;
    UsePrivateBenchHome(home);
    QApplication app(argc, argv);
    // The system module, whose styles read-only columns take, reads the shipped lists.
    InstallShippedFiles(QStringLiteral(VENDREL_REPOSITORY_DATA_DIR), TDMFolderUtils().GetDataFolder());
    tickets();
    bareModel();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
