/*
 * Sets up a database of two orders with all their detail rows and gives the quote tests the tools
 * to print, preview and read a quote. SetUp fills the tables on the engine the test is run for,
 * and the test then makes its quote module with makeQuote(). PreviewDriver works the modal preview
 * from a timer, because the call that opens the preview does not return until it closes.
 * REQUIRE_QUOTE_ENGINE belongs at the start of each test body, before the data is used.
 */
#pragma once

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPdfDocument>
#include <QTimer>
#include <functional>
#include <memory>

#include "Database/Lookups/DMLookupTables.h"
#include "MasterData/Modules/DMOrder.h"
#include "MasterData/Modules/MasterDataFixture.h"
#include "MasterData/Modules/Support/MasterDataSchema.h"
#include "Platform/Report/Preview/PreviewControl.h"
#include "Platform/Report/Preview/ReportPreview.h"
#include "Reports/Quotes/DMReportCustomQuote.h"
#include "Settings/Folders/DMFolderUtils.h"

// A seller, two customers (one without a province) and an order of each: Q-1 with two
// materials, two zones and a location of each kind, Q-2 with one of each. A quote module over
// them is made by the test.
class QuoteFixture : public MasterDataFixture, public testing::WithParamInterface<TestEngine> {
protected:
    void SetUp() override
    {
        MasterDataFixture::SetUp();
        VENDREL_REQUIRE_ENGINE_SERVER(GetParam());
        // Kept rather than asserted here; REQUIRE_QUOTE_ENGINE checks it in the test body.
        ready = useEngine(GetParam());
        // A global that lives for one test: made here before the schemas are updated, freed and
        // set to null in TearDown.
        DMLookupTables = new TDMLookupTables(nullptr);
        connected();
        UpdateMasterDataSchemas();
        TDMOrder::UpdateSchema();
        // The rows go in from parent to child: company, customers, orders, then details. An order
        // looks up its customer's row_id and each detail looks up its order's, so a parent must
        // exist first.
        run("INSERT INTO vndrel30_company_info (company_id, name, addr1, addr2, city, province, postal_code, phone1_description, phone1, "
            "email, website) VALUES ('CO1', 'Orvane Quarry Ltd', '1 Pit Road', 'Unit 4', 'Stoneham', 'ON', 'K0K 1A0', 'Office', "
            "'555-0100', 'sales@orvane.test', 'www.orvane.test')");
        run("INSERT INTO vndrel30_customer (customer_id, name, addr1, city, province, postal_code, company_id) VALUES "
            "('C-100', 'Springfield Paving', '12 Elm Street', 'Springfield', 'ON', 'K1A 0B1', 'CO1'), "
            "('C-200', 'Shelbyville Haulage', '3 Oak Road', 'Springfield', NULL, 'K1A 0B1', 'CO1')");
        addOrder("Q-1", "C-100", "Main Street paving", "Jo Smith", "Pat Owner");
        addOrder("Q-2", "C-200", "Harbour fill", "Lee Brown", "Sam Owner");
        addItem("Q-1", "GRAVEL", "Crushed gravel", 500, 12.5);
        addItem("Q-1", "SAND", "Washed sand", 200, 9.75);
        addItem("Q-2", "FILL", "Clean fill", 80, 3.0);
        addZone("Q-1", "Z1", "Downtown", "TRUCK", 4.25);
        addZone("Q-1", "Z2", "Harbour front", "TRAILER", 6.0);
        addZone("Q-2", "Z9", "Far north", "TRUCK", 11.0);
        // Each order gets one place of each kind with its own text, such as "Dock of Q-1", so a
        // detail row shown with the wrong order is noticed.
        for (const auto &[order, place] : {std::pair{"Q-1", "North gate"}, std::pair{"Q-2", "South gate"}}) {
            run(QStringLiteral("INSERT INTO vndrel30_placed_at (contract_id, contract_row_id, description) VALUES ('%1', %2, '%3')")
                    .arg(QLatin1String(order), QString::number(orderRowId(order)), QLatin1String(place)));
            run(QStringLiteral("INSERT INTO vndrel30_station (contract_id, contract_row_id, description) VALUES ('%1', %2, 'Dock of %1')")
                    .arg(QLatin1String(order), QString::number(orderRowId(order))));
        }
    }

    void TearDown() override
    {
        // The quote module goes first, while the lookup tables and the database connection it was
        // made over still exist.
        quote.reset();
        delete DMLookupTables;
        DMLookupTables = nullptr;
        MasterDataFixture::TearDown();
    }

    void run(const QString &sql) const { module->GetConnection()->execSQL(sql); }

    // Row ids are given by the database, so tests ask for them by contract id instead of assuming
    // numbers.
    int orderRowId(const char *contractId) const
    {
        return count(QStringLiteral("SELECT row_id FROM vndrel30_contract WHERE contract_id = '%1'").arg(QLatin1String(contractId)));
    }

    void addOrder(const char *id, const char *customer, const char *description, const char *contact, const char *owner) const
    {
        // The marker %2 stands twice, once as the customer's id and once in the subquery that
        // finds that customer's row id, so the two always agree.
        run(QStringLiteral("INSERT INTO vndrel30_contract (contract_id, customer_id, customer_row_id, company_id, description, "
                           "contact_name, owner, effective_date, expiry_date) VALUES ('%1', '%2', (SELECT row_id FROM "
                           "vndrel30_customer WHERE customer_id = '%2'), 'CO1', '%3', '%4', '%5', '2026-04-01', '2026-06-30')")
                .arg(QLatin1String(id), QLatin1String(customer), QLatin1String(description), QLatin1String(contact), QLatin1String(owner)));
    }
    void addItem(const char *order, const char *item, const char *description, double plan, double price) const
    {
        // The first arg() call fills %1 to %4 in one pass; the next two fill the lowest marker
        // left, first the quantity, then the price. Swapping them would swap the two columns. The
        // item code also serves as the material code.
        run(QStringLiteral("INSERT INTO vndrel30_contract_item (contract_id, contract_row_id, item, material_code, description, "
                           "quantity_plan, invoice_unit, unit_price) VALUES ('%1', %2, '%3', '%3', '%4', %5, 'MT', %6)")
                .arg(QLatin1String(order), QString::number(orderRowId(order)), QLatin1String(item), QLatin1String(description))
                .arg(plan)
                .arg(price));
    }
    void addZone(const char *order, const char *zone, const char *description, const char *vehicleType, double rate) const
    {
        // The five texts are filled together and the rate last, which prints it as a plain number
        // such as 4.25.
        run(QStringLiteral("INSERT INTO vndrel30_haul_rate (contract_id, contract_row_id, zone, description, vehicle_type, charge_rate) "
                           "VALUES ('%1', %2, '%3', '%4', '%5', %6)")
                .arg(QLatin1String(order), QString::number(orderRowId(order)), QLatin1String(zone), QLatin1String(description),
                     QLatin1String(vehicleType))
                .arg(rate));
    }

    TDMReportCustomQuote *makeQuote()
    {
        // A second call in one test builds the new module and then destroys the former one. A
        // pointer from an earlier call is invalid after that.
        quote = std::make_unique<TDMReportCustomQuote>();
        return quote.get();
    }

    static QString reportFolder() { return QDir(TDMFolderUtils().GetDataFolder()).filePath(QStringLiteral("Report")); }

    // The text a PDF file shows, its pages and the size of its first page in millimetres.
    struct PdfSeen {
        QString text;
        int pages = 0;
        QSizeF sizeMm;
        QString author, subject, creator;
    };
    static PdfSeen readPdf(const QString &fileName)
    {
        PdfSeen seen;
        QPdfDocument pdf;
        // A file that is missing or unreadable gives zero pages and empty texts, so callers check
        // the page count first.
        if (pdf.load(fileName) != QPdfDocument::Error::None)
            return seen;
        seen.pages = pdf.pageCount();
        for (int page = 0; page < seen.pages; ++page)
            seen.text += pdf.getAllText(page).text() + QLatin1Char('\n');
        const QSizeF points = pdf.pagePointSize(0);
        // Points to millimetres: 792 points * 25.4 / 72 is 279.4 mm.
        seen.sizeMm = QSizeF(points.width() * 25.4 / 72.0, points.height() * 25.4 / 72.0);
        seen.author = pdf.metaData(QPdfDocument::MetaDataField::Author).toString();
        seen.subject = pdf.metaData(QPdfDocument::MetaDataField::Subject).toString();
        seen.creator = pdf.metaData(QPdfDocument::MetaDataField::Creator).toString();
        return seen;
    }

    // Null until the test calls makeQuote().
    std::unique_ptr<TDMReportCustomQuote> quote;
};

// Acts on the preview window once it shows, then closes it.
class PreviewDriver {
public:
    // Must be created before the call that opens the preview, as that call blocks. The modal
    // window's own event loop keeps the timer running. The connection ends with m_timer, a member,
    // so the lambda never outlives the driver it captures.
    explicit PreviewDriver(std::function<void(Report::ReportPreview *)> action = {}) : m_action(std::move(action))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *preview = qobject_cast<Report::ReportPreview *>(QApplication::activeModalWidget());
            // An action may open a dialog with its own event loop, in which the timer goes on
            // ticking. The busy flag stops such a tick from running the action a second time.
            if (!preview || !preview->isVisible() || m_busy)
                return;
            m_busy = true;
            ++shown;
            if (m_action)
                m_action(preview);
            // Closing the window ends its modal loop and lets the test's blocked call return.
            preview->close();
            m_busy = false;
        });
        m_timer.start(20);
    }
    // How many previews were handled; tests check it to be sure that the preview really opened.
    int shown = 0;

private:
    std::function<void(Report::ReportPreview *)> m_action;
    QTimer m_timer;
    bool m_busy = false;
};

// A macro and not a function, because a failed ASSERT_TRUE returns from the function it stands in
// and so must stand in the test itself. SQLite needs no server and only has to be ready.
#define REQUIRE_QUOTE_ENGINE()                                                                   \
    do {                                                                                         \
        if (GetParam() == TestEngine::PostgreSQL)                                                \
            VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());                                 \
        if (GetParam() == TestEngine::MariaDB)                                                   \
            VENDREL_REQUIRE_SERVER(TestEnvironment::mariadb());                                  \
        ASSERT_TRUE(ready);                                                                      \
    } while (false)
