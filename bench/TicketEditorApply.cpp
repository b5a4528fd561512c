// The ticket editor's filter apply over a ticket table of 100,000 tickets (1,000 a day for 100
// days): choosing a day reopens the list, updates the grid once and rebuilds the inspector rows;
// the grid's columns are made on the first apply only. Beside it the bare path over the same
// rows: the list query reopened and a QTableView's model reset.
//
// Run: build/bench/bench_TicketEditorApply (SQLite; the generated database is kept beside the
// program, in its kept-data folder, and reused).

#include <QScopeGuard>
#include <QAbstractTableModel>
#include <QAction>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

#include "BenchMain.h"
#include "BenchSize.h"
#include "ConnectedProgram.h"
#include "Database/DMDatabase.h"
#include "Database/DMFireDACDrivers.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Grids/Screens/FrameQGrid.h"
#include "Helper/Ui/CustomMessageDialogForm.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "MasterData/TicketEditors/FrameEditorTicket.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Settings/Store/FDConnectionSettings.h"
#include "Settings/Store/ShippedFiles.h"
#include "Tickets/Data/DMTicketNumber.h"
#include "Tickets/Filter/FrameTicketDateFilter.h"
#include "support/Operator/Dialogs.h"

namespace {

const int ticketCount = BenchCount(100000, 4000);
constexpr int perDay = 1000;
const QDate firstDay(2024, 1, 1);

void run(Data::Connection *db, const QString &sql)
{
    QSqlQuery query(db->database());
    if (!query.exec(sql)) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(sql), qPrintable(query.lastError().text()));
        std::exit(1);
    }
}

// Written with the table's triggers off, as a bulk load does; the day column is filled as the
// triggers would, and four operators share the weighing.
void fill(Data::Connection *db)
{
    if (db->execSQLScalar(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket")).toInt() >= ticketCount)
        return;
    for (const QString &trigger :
         db->execSQLScalar(QStringLiteral("SELECT group_concat(name, ' ') FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'shipment_ticket'"))
             .toString()
             .split(QLatin1Char(' '), Qt::SkipEmptyParts))
        run(db, QStringLiteral("DROP TRIGGER \"%1\"").arg(trigger));
    run(db, QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM s WHERE n < %1 - 1) "
                           "INSERT INTO shipment_ticket (ml_uuid, ticket_number, parent_serial_number, ticket_date, ticket_date_date, "
                           "truck_id, customer_id, material_code, weighed_by, gross, tare, net) "
                           "SELECT 'u' || n, n + 1, -2, d, substr(d, 1, 10), 'T' || (n % 300), 'C' || (n % 120), 'M' || (n % 40), "
                           "'operator' || (n % 4), "
                           "30000, 12000, 18000 FROM (SELECT n, strftime('%Y-%m-%dT%H:%M:%S', '%2', printf('+%d days', n / %3), "
                           "printf('+%d seconds', (n % %3) * 60)) AS d FROM s)")
                .arg(ticketCount)
                .arg(firstDay.toString(Qt::ISODate))
                .arg(perDay));
    run(db, QStringLiteral("ANALYZE"));
}

struct Program {
    std::unique_ptr<DialogAnswerer> answerer;
    std::unique_ptr<TDMDatabase> database;
    std::unique_ptr<QWidget> mainWindow;
    TFrameEditorTicket *editor = nullptr;

    Program()
    {
        InstallShippedFiles(QStringLiteral(VENDREL_SOURCE_DATA_DIR), TDMFolderUtils().GetDataFolder());
        {
            TFDConnectionSettings settings(QStringLiteral("DataSource"));
            // Written as the block ends: a settings object stores only when asked.
            const auto storeOnLeaving = qScopeGuard([&settings] { settings.Save(); });
            settings.SetDriverID(QStringLiteral("SQLite"));
            settings.DatabaseFile = BenchKeptFile(QStringLiteral("ticket-editor-%1-tickets.sqlite").arg(ticketCount));
        }
        ConnectProgram(answerer, database);
        DMLookupTables = new TDMLookupTables;
        DMLookupTables->LoadTicketTables();
        mainWindow = std::make_unique<QWidget>();
        mainWindow->resize(1366, 768);
        // The editor's ticket module makes the table and its indexes.
        editor = Ui::Create<TFrameEditorTicket>(mainWindow.get());
        fill(database->GetConnection());
        editor->resize(1366, 768);
        mainWindow->show();
        TFrameTicketDateFilter *filter = editor->GetFrameTicketDateFilter();
        filter->SetTicketTableName(QStringLiteral("shipment_ticket"));
        filter->SelectDays(firstDay, 1);
        if (!editor->ActionLayoutVisibleInspector->isChecked())
            editor->ActionLayoutVisibleInspector->trigger();
    }
};

Program &program()
{
    static Program instance;
    return instance;
}

// Two days in turn, so that every apply reads a day the list does not show.
QDate dayOf(int iteration)
{
    return firstDay.addDays(1 + iteration % 2);
}

void BM_TicketEditorFilterApply(benchmark::State &state)
{
    TFrameEditorTicket *editor = program().editor;
    TFrameTicketDateFilter *filter = editor->GetFrameTicketDateFilter();
    Ui::GridTableView *view = editor->GetFrameQGrid()->cxGridFrameQGridDBTableView1;
    const Ui::GridColumn *firstColumn = view->column(0);
    const int columns = view->columnCount();
    int iteration = 0;
    for (auto _ : state) {
        filter->SelectDays(dayOf(iteration++), 1);
        QApplication::processEvents();
    }
    Data::Query *list = editor->GetDMTickets()->QueryTicket;
    state.counters["rows"] = list->recordCount();
    state.counters["inspector_rows"] = editor->cxDBVerticalGridFrameEditor->rowCount();
    // No column is made again after the first apply.
    state.counters["columns_rebuilt"] = view->columnCount() != columns || view->column(0) != firstColumn ? 1 : 0;
}
BENCHMARK(BM_TicketEditorFilterApply)->Unit(benchmark::kMillisecond)->Iterations(BenchCount(20, 2));

// A plain table model over the dataset's rows, as the bare path shows them.
class RowsModel : public QAbstractTableModel {
public:
    explicit RowsModel(Data::Dataset *rows) : m_rows(rows) {}
    void reset()
    {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex & = {}) const override { return m_rows->recordCount(); }
    int columnCount(const QModelIndex & = {}) const override { return int(m_rows->fields().size()); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        return m_rows->displayTextAt(index.row(), m_rows->fields().at(index.column()));
    }

private:
    Data::Dataset *m_rows;
};

void BM_BareQueryReopenAndModelReset(benchmark::State &state)
{
    Data::Query *list = program().editor->GetDMTickets()->QueryTicket;
    Data::Query bare;
    bare.setConnection(DMDatabase->GetConnection());
    bare.setSelectOnly(true);
    bare.setSql(list->preparedText());
    bare.open();
    RowsModel model(&bare);
    QTableView view;
    view.setModel(&model);
    view.resize(1366, 400);
    view.show();
    int iteration = 0;
    for (auto _ : state) {
        const QDate day = dayOf(iteration++);
        bare.close();
        bare.setSql(list->preparedText().replace(program().editor->GetFrameTicketDateFilter()->GetStartDate().toString(Qt::ISODate),
                                                 day.toString(Qt::ISODate)));
        bare.open();
        model.reset();
        QApplication::processEvents();
    }
    state.counters["rows"] = bare.recordCount();
}
BENCHMARK(BM_BareQueryReopenAndModelReset)->Unit(benchmark::kMillisecond)->Iterations(BenchCount(20, 2));

} // namespace

int main(int argc, char **argv)
{
    return RunProgramBenchmarks(argc, argv, [] { program(); }, [] {
        delete program().editor;
        program().editor = nullptr;
        program().mainWindow.reset();
        delete DMLookupTables;
        DMLookupTables = nullptr;
        program().database.reset();
        DMDatabase = nullptr;
    });
}
