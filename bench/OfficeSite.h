#pragma once

// A site's database as the program makes and fills it, for the benchmarks of the office's work:
// the program's database module connected over the shipped scripts to a SQLite file of the run's
// own or to a scratch database of the PostgreSQL test server (VENDREL_TEST_PG_*, as the tests
// have it), the ticket table shipment_ticket with its family, the master-data and invoice tables,
// and a day of complete tickets posted by the program into one invoice per customer, numbered
// from 1000.
//
// The day: 50 customers with 10 tickets each, except that the first has 12 and the last 8; the
// even customers buy on an order with item prices and a haul rate, the odd ones are priced from
// the three materials; GST on the amount and a levy per unit of quantity. Only one site lives at
// a time (the program has one database module); Open replaces the one before. With
// VENDREL_BENCH_KEEP_FILES=1 the site's folder (database file, PDF and import files) stays and
// its path is printed.

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <cstdio>
#include <memory>
#include <optional>

#include "Accounting/TicketPosting.h"
#include "Database/DMDatabase.h"
#include "Database/DMFireDACDrivers.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Helper/Ui/CustomMessageDialogForm.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "MasterData/Modules/DMOrder.h"
#include "MasterData/Modules/Support/MasterDataSchema.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Settings/Store/FDConnectionSettings.h"
#include "Settings/Store/ShippedFiles.h"
#include "Tickets/Data/DMTicketNumber.h"
#include "Tickets/Tables/TicketTableFamily.h"
#include "support/Operator/Dialogs.h"
#include "support/Data/ScratchDatabase.h"
#include "BenchDatabase.h"

class OfficeSite {
public:
    using Engine = BenchDatabase::Engine;

    static constexpr int FirstInvoice = 1000;
    static constexpr int Customers = 50;
    static constexpr int Tickets = 500;
    static const inline QString Table = QStringLiteral("shipment_ticket");

    // The site on that engine, made on the first call for the engine; none (and a note on
    // stderr) when the PostgreSQL test server is not given.
    static OfficeSite *Open(Engine engine) { return BenchDatabase::OneSite<OfficeSite>::Open(engine); }
    // Before the application goes.
    static void Close() { BenchDatabase::OneSite<OfficeSite>::Close(); }

    ~OfficeSite() { BenchDatabase::Disconnect(m_database, m_scratch); }

    Engine engine() const { return m_engine; }
    Data::Connection *connection() const { return m_database->GetConnection(); }
    QString folder() const { return m_folder.path(); }
    // The invoice of the first customer: its 12 tickets.
    static int BigInvoice() { return FirstInvoice; }

private:
    friend class BenchDatabase::OneSite<OfficeSite>;
    OfficeSite(Engine engine, const std::optional<TestEnvironment::ServerAddress> &server) : m_engine(engine)
    {
        if (qEnvironmentVariableIntValue("VENDREL_BENCH_KEEP_FILES") != 0) {
            m_folder.setAutoRemove(false);
            std::fprintf(stderr, "the site's files: %s\n", qPrintable(m_folder.path()));
        }
        static bool started = false;
        if (!started) {
            InstallShippedFiles(QStringLiteral(VENDREL_SOURCE_DATA_DIR), TDMFolderUtils().GetDataFolder());
            DMAlertWindowHelpers = new TDMAlertWindowHelpers;
            DMFireDACDrivers = new TDMFireDACDrivers;
            Ui::SetMessageDialogFormClass(TCustomMessageDialogForm::FormClass());
            started = true;
        }
        m_answerer = std::make_unique<DialogAnswerer>();
        BenchDatabase::UseDataSource(engine, m_folder.filePath(QStringLiteral("site.sqlite")), server, m_scratch);
        m_database.reset(Ui::Create<TDMDatabase>(nullptr, QStringLiteral("DataSource")));
        DMDatabase = m_database.get();
        m_database->ActionDatabaseConnectExecute();
        if (!m_database->IsConnected()) {
            std::fprintf(stderr, "the site's database does not connect\n");
            std::exit(1);
        }
        {
            // The register of a new database lists shipment_ticket; its family is made as the
            // ticket modules make it.
            std::unique_ptr<TDMTicketNumber> register_(Ui::Create<TDMTicketNumber>(nullptr));
            TicketTableFamily::UpdateFamily(Table);
        }
        UpdateMasterDataSchemas();
        TDMOrder::UpdateSchema();
        m_database->CreateTableIfMissing(QStringLiteral("DMInvoice"), QStringLiteral("vndrel30_invoice"));
        m_database->CreateTableIfMissing(QStringLiteral("DMDb"), QStringLiteral("invoice_number"));
        if (connection()->execSQLScalar(QStringLiteral("SELECT COUNT(*) FROM invoice_number")).toInt() == 0)
            exec(QStringLiteral("INSERT INTO invoice_number (next_invoice_number) VALUES (1)"));
        fill();
        DMLookupTables = new TDMLookupTables;
        DMLookupTables->LoadTicketTables();
        DMLookupTables->LoadTaxRates();
        post();
    }

    void exec(const QString &sql, const QVariantList &values = {}) { connection()->execSQL(sql, values); }

    void fill()
    {
        Data::Connection *c = connection();
        c->startTransaction();
        exec("INSERT INTO vndrel30_company_info (company_id, name, addr1, city) VALUES ('CO1', 'Orvane Quarry Ltd', '1 Pit Road', 'Stoneham')");
        exec("INSERT INTO vndrel30_tax_rate (tax_id, description, rate, type, tag) VALUES ('GST', 'GST', 0.05, 0, 1)");
        exec("INSERT INTO vndrel30_tax_rate (tax_id, description, rate, type, tag) VALUES ('LEVY', 'Aggregate levy', 0.25, 1, 0)");
        const char *materials[][3] = {{"SAND", "Washed sand", "10.01"}, {"GRAVEL", "Gravel 3/4 in.", "17"}, {"TOPSOIL", "Screened topsoil", "22.4"}};
        for (const auto &m : materials)
            exec("INSERT INTO vndrel30_material (material_code, description, unit_price, additional_fee, minimum_charge, taxes_payable) "
                 "VALUES (:c, :d, :p, 0, 0, ';3:GST4:LEVY')",
                 {QLatin1String(m[0]), QLatin1String(m[1]), QString::fromLatin1(m[2]).toDouble()});
        for (int i = 0; i < Customers; ++i) {
            const QString id = QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0'));
            exec("INSERT INTO vndrel30_customer (customer_id, name, addr1, city, company_id, payment_terms) "
                 "VALUES (:c, :n, '9 Mill Lane', 'Springfield', 'CO1', 0)",
                 {id, QStringLiteral("Customer %1 Ltd").arg(i)});
            if (i % 2 != 0)
                continue;
            const QString order = QStringLiteral("O%1").arg(i);
            exec("INSERT INTO vndrel30_contract (contract_id, customer_id, description) VALUES (:o, :c, 'Main Street job')", {order, id});
            for (const auto &m : materials)
                exec("INSERT INTO vndrel30_contract_item (contract_id, item, material_code, description, unit_price, additional_fee, "
                     "minimum_charge, taxes_payable) VALUES (:o, :i, :m, :d, :p, 5, 0, ';3:GST4:LEVY')",
                     {order, QLatin1String(m[0]), QLatin1String(m[0]), QLatin1String(m[1]), QString::fromLatin1(m[2]).toDouble() + 1.25});
            exec("INSERT INTO vndrel30_haul_rate (contract_id, zone, vehicle_type, description, charge_rate, charge_fee, minimum_charge, "
                 "taxes_payable) VALUES (:o, 'Z1', 'TRI', 'Haul to zone 1', 2.1, 15, 0, ';3:GST')",
                 {order});
        }
        int number = 1;
        for (int i = 0; i < Customers; ++i) {
            const int count = i == 0 ? 12 : i == Customers - 1 ? 8 : 10;
            const QString id = QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0'));
            for (int k = 0; k < count; ++k, ++number) {
                const int net = 20000 + 37 * number;
                // Weighed in pounds and sold by the ton, as the weighing screen leaves a ticket: net_3
                // (the net in tons) is billed, the item quantity stays 0.
                exec("INSERT INTO shipment_ticket (ml_uuid, ticket_number, parent_serial_number, ticket_date, ticket_date_date, customer_id, "
                     "contract_id, material_code, zone, vehicle_type, truck_id, gross, tare, net, conversion_factor_2, item_qty) "
                     "VALUES (:u, :n, -2, :d, :dd, :c, :o, :m, 'Z1', 'TRI', 'T1', :g, 12000, :net, 0.0005, 0)",
                     {QUuid::createUuid().toString(QUuid::WithoutBraces), number, QDateTime(QDate(2026, 4, 3), QTime(7, 0).addSecs(60 * number)),
                      QDate(2026, 4, 3), id, i % 2 == 0 ? QVariant(QStringLiteral("O%1").arg(i)) : QVariant(QMetaType(QMetaType::QString)),
                      QLatin1String(materials[number % 3][0]), net + 12000, net});
            }
        }
        c->commit();
    }

    void post()
    {
        TTicketPostingChoices choices;
        choices.TableName = Table;
        choices.InvoiceDate = QDate(2026, 4, 30);
        choices.FirstInvoiceNumberText = QString::number(FirstInvoice);
        TTicketPosting posting(*connection(), choices);
        if (posting.Run() != Customers) {
            std::fprintf(stderr, "the day was not posted into %d invoices\n", Customers);
            std::exit(1);
        }
    }

    Engine m_engine;
    QTemporaryDir m_folder{QDir::tempPath() + QStringLiteral("/vendrel-office-XXXXXX")};
    std::unique_ptr<DialogAnswerer> m_answerer;
    std::unique_ptr<ScratchDatabase> m_scratch;
    std::unique_ptr<TDMDatabase> m_database;
};
