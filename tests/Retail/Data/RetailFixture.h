#pragma once

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <QTest>
#include <QUuid>
#include <QWidget>
#include <functional>
#include <memory>

#include "Database/Lookups/DMLookupTables.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Core/Component.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Tickets/Data/DMTicketNumber.h"
#include "Tickets/Data/TicketsFixture.h"
#include "Retail/Data/DMTicketsRetail.h"
#include "Retail/Screens/FrameLayoutRetailSelectQty.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "support/TableTaken.h"

// Answers the Copy Values window while it lives: runs the choice on its frame (real clicks on
// its check boxes), then presses OK, or Cancel when told; counts the windows it answered.
class CopyValuesAnswer {
public:
    using Choose = std::function<void(TFrameLayoutRetailSelectQty &frame)>;
    explicit CopyValuesAnswer(Choose choose = {}, bool confirm = true) : m_choose(std::move(choose)), m_confirm(confirm)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start();
    }
    int shown() const { return m_shown; }
    QSize windowSize() const { return m_size; }

    static void click(QCheckBox *box) { box->click(); }

private:
    void answer()
    {
        auto *window = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        auto *frame = window ? window->findChild<TFrameLayoutRetailSelectQty *>() : nullptr;
        if (!frame)
            return;
        ++m_shown;
        m_size = window->size();
        if (m_choose)
            m_choose(*frame);
        (m_confirm ? frame->cxButton1 : frame->cxButton2)->click();
    }

    Choose m_choose;
    bool m_confirm;
    QTimer m_timer;
    int m_shown = 0;
    QSize m_size;
};

// A database with the register holding "tickets_a", two units of its own (the weight unit "T3"
// of a thousandth of the scale unit and the count unit "EA"), the lookup cache, weigh-out
// settings that make "tickets_a" the ticket table and "T3" the selling unit, and the Copy
// Values window installed.
class RetailFixture : public TicketsFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        TicketsFixture::SetUp();
        if (!useEngine(GetParam()))
            VENDREL_SERVER_NOT_AVAILABLE("");
        connect();
        ASSERT_TRUE(module->IsConnected());
        {
            std::unique_ptr<TDMTicketNumber> register_(Ui::Create<TDMTicketNumber>(nullptr));
            db()->execSQL("INSERT INTO vndrel30_ticket_number (table_name, description) VALUES ('tickets_a', 'Yard A')");
        }
        db()->execSQL("DELETE FROM vndrel30_measurement_unit WHERE unit_id IN ('T3', 'EA')");
        db()->execSQL("INSERT INTO vndrel30_measurement_unit (unit_id, description, unit_type, conversion_factor_1, conversion_factor_2) "
                      "VALUES ('T3', 'Thousands', 1, 0.001, 0.0005)");
        db()->execSQL("INSERT INTO vndrel30_measurement_unit (unit_id, description, unit_type, conversion_factor_1, conversion_factor_2) "
                      "VALUES ('EA', 'Each', 2, 1, 1)");
        DMLookupTables = new TDMLookupTables;
        DMLookupTables->LoadTicketTables();
        DMLookupTables->LoadMeasurementUnits();
        {
            TWeighOutSettings settings;
            settings.DefaultTicketTable = QStringLiteral("tickets_a");
            settings.DefaultInvoiceUnit = QStringLiteral("T3");
            settings.DefaultTicketUnit = QStringLiteral("kg");
            settings.Save();
        }
        QFile::remove(TDMFolderUtils().GetSettingsFolder() + "/" + TDMTicketsRetail::SettingsFileName());
        {
            // The Copy Values window offers its first choice: a computer that never showed it.
            std::unique_ptr<TFrameLayoutRetailSelectQty> frame(Ui::Create<TFrameLayoutRetailSelectQty>(nullptr));
            uiFile = frame->UIFileName();
        }
        QFile::remove(uiFile);
        InstallRetailCopyValuesWindow();
    }

    void TearDown() override
    {
        retail.reset();
        TRetailCopyValuesDialog::install(nullptr);
        TicketsFixture::TearDown();
    }

    void makeRetail() { retail.reset(Ui::Create<TDMTicketsRetail>(nullptr)); }

    // The tax-rate table with these rows ("'id', rate, type, tag"), read by the lookup cache.
    void useTaxRates(std::initializer_list<const char *> rows)
    {
        ASSERT_TRUE(module->CreateTableIfMissing("DMTaxRate", "vndrel30_tax_rate"));
        for (const char *row : rows)
            db()->execSQL(QStringLiteral("INSERT INTO vndrel30_tax_rate (tax_id, rate, type, tag) VALUES (%1)").arg(QLatin1String(row)));
        DMLookupTables->LoadTaxRates();
    }

    // A stored sale of today with the given header weights; its serial number.
    int storeSale(int serial, int gross, int tare)
    {
        db()->execSQL("INSERT INTO tickets_a (serial_number, ml_uuid, ticket_date, ticket_date_date, gross, tare, total_tare, net) "
                      "VALUES (:s, { fn CONVERT(:u, uuid) }, :d, :dd, :g, :t, :t, :n)",
                      {serial, QUuid::createUuid().toString(QUuid::WithoutBraces), QDateTime::currentDateTime(), QDate::currentDate(), gross,
                       tare, gross - tare});
        return serial;
    }

    void openSales(const QString &table = QStringLiteral("tickets_a"))
    {
        retail->QueryTicketInbound->macroByName("table_name").setAsIdentifier(table);
        retail->QueryTicketInbound->macroByName("where_clause").setAsRaw(QString());
        retail->QueryTicketInbound->open();
        retail->QueryTicketItem->open();
    }

    // Another computer that takes the sales' table over and over (a job that locks it in turns),
    // holding it when this returns, over a shown window of the program's.
    std::unique_ptr<TableTakenOverAndOver> salesTableTakenOverAndOver()
    {
        shownWindow = std::make_unique<QWidget>();
        shownWindow->resize(400, 300);
        shownWindow->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(shownWindow.get()));
        auto taking = std::make_unique<TableTakenOverAndOver>(*db(), QStringLiteral("tickets_a"), 4000);
        EXPECT_TRUE(QTest::qWaitFor([&] { return taking->holds(); }, 5000)) << "the other computer never took the table";
        return taking;
    }

    Data::Query *lines() { return retail->QueryTicketItem; }
    Data::Field *line(const char *name) { return lines()->fieldByName(QString::fromLatin1(name)); }
    int storedLines(int serial) { return count("SELECT COUNT(*) FROM tickets_a_item WHERE parent_serial_number = :p", {serial}); }

    QString uiFile;
    std::unique_ptr<TDMTicketsRetail> retail;
    std::unique_ptr<QWidget> shownWindow;
};
