// The fuel-depot kiosk's truck and trailer lists, filled again from the truck query at every
// truck change anywhere on the site (the kiosk waits while they fill), beside the bare path in
// the same run:
// - the kiosk: its truck query read again on SQLite, which reads the owners again, keeps the
//   owner chosen and splits the rows into the memory lists of trucks and trailers through the
//   local SQL of the two lists' SELECTs;
// - bare: the kiosk's truck query read with one QSqlQuery (every column, as the kiosk reads it for
//   its cards) and its rows split by vehicle type into two vectors.
// Fixed workload: 4,500 trucks and 500 trailers of 113 owners, a tenth without owner, in a SQLite
// file in /dev/shm where there is one.
// Goal: a refill within 100 ms (median of five).
// Run: build-release/bench/bench_UnattendedTruckLists

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QVariant>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

#include "BenchSize.h"
#include "BenchMain.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Data/Sql/SqlPreprocessor.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Settings/Store/ShippedFiles.h"
#include "Unattended/FuelDepotKiosk/Data/DMUnattendedQOV.h"

namespace {

constexpr int trucks = 4500;
constexpr int trailers = 500;

struct Depot {
    std::unique_ptr<QTemporaryDir> folder;
    QString file;
    std::unique_ptr<Data::Connection> connection;
    std::unique_ptr<TDMUnattendedQOV> kiosk;
};
Depot *depot = nullptr;

QString scriptText(const char *name)
{
    QFile file(QStringLiteral(VENDREL_BENCH_DATA "/SQL/DMUnattendedQOV/") + QString::fromLatin1(name));
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

void makeDepot()
{
    InstallShippedFiles(QStringLiteral(VENDREL_REPOSITORY_DATA_DIR), TDMFolderUtils().GetDataFolder());
    depot = new Depot;
    const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    depot->folder = std::make_unique<QTemporaryDir>(base + QStringLiteral("/vendrel-bench-trucks-XXXXXX"));
    depot->file = depot->folder->filePath(QStringLiteral("depot.sqlite"));
    depot->connection = std::make_unique<Data::Connection>();
    depot->connection->setDriverName(QStringLiteral("SQLite"));
    depot->connection->params().setValue(QStringLiteral("Database"), depot->file);
    depot->connection->open();
    Data::Connection &db = *depot->connection;
    db.execSQL(QStringLiteral("CREATE TABLE vndrel30_truck (truck_id VARCHAR(24) PRIMARY KEY, owner VARCHAR(24), description VARCHAR(80), "
                              "vehicle_type VARCHAR(24), tare INTEGER, tare_date TIMESTAMP, contact_email VARCHAR(80), driver VARCHAR(40), "
                              "manual_tare INTEGER, payroll_code VARCHAR(24), use_stored_tare INTEGER, customer_id VARCHAR(24), "
                              "contract_id VARCHAR(24), contract_item VARCHAR(24), zone VARCHAR(24), trailer_1 VARCHAR(24), trailer_2 VARCHAR(24), "
                              "trailer_1_tare INTEGER, trailer_2_tare INTEGER)"));
    db.startTransaction();
    for (int i = 0; i < trucks + trailers; ++i) {
        const bool trailer = i % 10 == 9;
        const QVariant owner = i % 10 == 3 ? QVariant() : QVariant(QStringLiteral("Carrier %1").arg(i % 113));
        db.execSQL(QStringLiteral("INSERT INTO vndrel30_truck (truck_id, owner, description, vehicle_type, tare, tare_date, contact_email, "
                                  "driver, manual_tare) VALUES (:a, :b, :c, :d, :e, '2026-11-02 07:30:00', 'fleet@example.com', 'Sam', 0)"),
                   {QStringLiteral("V%1").arg(i, 5, 10, QLatin1Char('0')), owner, QStringLiteral("Unit %1").arg(i),
                    trailer ? QStringLiteral("Trailer") : QStringLiteral("TANDEM"), 9000 + i % 7000});
    }
    db.commit();
    depot->kiosk = std::make_unique<TDMUnattendedQOV>(nullptr);
    for (Data::Query *list : {depot->kiosk->QueryOwner, depot->kiosk->QueryTruck})
        list->setConnection(&db);
    depot->kiosk->QueryOwner->setSql(scriptText("QueryOwner.sql"));
    depot->kiosk->QueryTruck->setSql(scriptText("QueryTruck.sql"));
    depot->kiosk->QueryOwner->open();
    depot->kiosk->QueryTruck->open();
    depot->kiosk->QueryOwner->locate(QStringLiteral("owner"), QStringLiteral("Carrier 7"));
}

void freeDepot()
{
    delete depot;
    depot = nullptr;
}

void BM_KioskTruckListsRefill(benchmark::State &state)
{
    TDMUnattendedQOV &kiosk = *depot->kiosk;
    for (auto _ : state) {
        kiosk.QueryTruck->close();
        kiosk.QueryTruck->open();
        benchmark::DoNotOptimize(kiosk.FDMemTableTruck->recordCount());
    }
    if (kiosk.QueryTruck->recordCount() != trucks + trailers)
        state.SkipWithError("the truck query did not read every vehicle");
    state.counters["owner_trucks"] = kiosk.FDMemTableTruck->recordCount();
    state.counters["owner_trailers"] = kiosk.FDMemTableTrailer1->recordCount();
}
BENCHMARK(BM_KioskTruckListsRefill)->Unit(benchmark::kMillisecond)->Repetitions(BenchCount(5, 1))->ReportAggregatesOnly(true);

// A vehicle as the kiosk's truck query reads it: every column of the query, which the card reads
// and the pages use beside the two lists.
struct Vehicle {
    QVariantList values;
};

void BM_BareTruckSplit(benchmark::State &state)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bare"));
    db.setDatabaseName(depot->file);
    db.open();
    // The kiosk's own truck query, as the site's script file has it.
    const QString truckSql = Data::SqlPreprocessor::process(scriptText("QueryTruck.sql"), Data::Engine::SQLite).text;
    std::size_t split = 0;
    for (auto _ : state) {
        std::vector<Vehicle> trucksRead, trailersRead;
        QSqlQuery query(db);
        query.setForwardOnly(true);
        query.exec(truckSql);
        const int columns = query.record().count();
        const int owner = query.record().indexOf(QStringLiteral("owner"));
        const int type = query.record().indexOf(QStringLiteral("vehicle_type"));
        while (query.next()) {
            Vehicle vehicle;
            vehicle.values.reserve(columns);
            for (int c = 0; c < columns; ++c)
                vehicle.values.push_back(query.value(c));
            if (vehicle.values[owner].isNull())
                vehicle.values[owner] = QStringLiteral("(Other)");
            const QString vehicleType = vehicle.values[type].toString();
            (vehicleType.toLower() == QLatin1String("trailer") ? trailersRead : trucksRead).push_back(std::move(vehicle));
        }
        split = trucksRead.size() + trailersRead.size();
        benchmark::DoNotOptimize(split);
    }
    if (split != std::size_t(trucks + trailers))
        state.SkipWithError("the bare read did not read every vehicle");
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("bare"));
}
BENCHMARK(BM_BareTruckSplit)->Unit(benchmark::kMillisecond)->Repetitions(BenchCount(5, 1))->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    return RunProgramBenchmarks(argc, argv, makeDepot, freeDepot);
}
