// The next truck's ticket begun on a server while another computer holds the ticket table the
// ticket goes to. Held whole (an upgrade altering it, a table lock): the ticket's boxes take no
// typing, the ticket's side says why and the hold is told once; once the other computer lets
// go the new ticket begins by itself, the words go, and the operator types the truck key by key
// and weighs it in. A row of the table held (a ticket another computer is changing) keeps
// nothing from a new ticket: it begins at once, without a word. Either way the stored ticket is
// the one typed.
#include <QLabel>
#include <QTest>
#include <QUuid>
#include <memory>

#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Sql/Connection.h"
#include "TicketScreenFixture.h"
#include "Tickets/Data/AtTheSiteLockWait.h"
#include "Tickets/Screen/Data/OrderModuleLists.h"
#include "Typing.h"
#include "support/SecondSession.h"
#include "support/TableTaken.h"
#include "support/TestEnvironment.h"

namespace {

// What the other computer holds of shipment_ticket.
enum class Hold { TheTable, ARow };

struct HeldCase {
    const char *name;
    TicketEngine engine;
    Hold hold;
};

void PrintTo(const HeldCase &held, std::ostream *out)
{
    *out << held.name;
}

class NewTicketOnAHeldTicketTableBase : public TicketScreenFixture, public testing::WithParamInterface<HeldCase> {
protected:
    void SetUp() override
    {
        TicketScreenFixture::SetUp();
        const TicketEngine engine = GetParam().engine;
        VENDREL_REQUIRE_ENGINE_SERVER(engine);
        InstallOrderModuleLists();
        // The screen opened while the other computer holds what it holds.
        makeScreen(engine, {}, [this] {
            db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, allowed, allow_overloads) VALUES ('T7', 'TRUCK', 0, 90000, 1)");
            // The ticket another computer is changing.
            db()->execSQL("INSERT INTO shipment_ticket (ml_uuid, parent_serial_number, truck_id, gross) VALUES ({ fn CONVERT(:u, uuid) }, -1, 'T9', 20000)",
                          {QUuid::createUuid().toString(QUuid::WithoutBraces)});
            heldTicket = db()->execSQLScalar("SELECT serial_number FROM shipment_ticket WHERE truck_id = 'T9'").toInt();
            other = OpenSecondSession(*db());
            hold();
            toldBefore = answerer->texts().size();
        });
        ASSERT_NE(screen, nullptr);
        screen->resize(1366, 768);
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    }
    void TearDown() override
    {
        if (other && holding)
            letGo();
        other.reset();
        TicketScreenFixture::TearDown();
    }

    void hold()
    {
        if (GetParam().hold == Hold::TheTable) {
            TableTakenByAnotherComputer::takeOver(*other, QStringLiteral("shipment_ticket"));
        } else {
            other->startTransaction();
            other->execSQLScalar(
                QStringLiteral("SELECT COUNT(*) FROM (SELECT serial_number FROM shipment_ticket WHERE serial_number = %1 FOR UPDATE) held").arg(heldTicket));
        }
        holding = true;
    }
    void letGo()
    {
        holding = false;
        if (GetParam().hold == Hold::TheTable)
            TableTakenByAnotherComputer::giveBack(*other);
        else
            other->rollback();
    }

    Data::Dataset *pad() const { return screen->DataSourceTicketScratchPad->dataSet(); }
    bool begun() const { return pad() && pad()->isActive() && pad()->state() == Data::DatasetState::Insert; }
    QString waitShown() const
    {
        const auto *note = screen->findChild<QLabel *>(QStringLiteral("cxLabelWaitingForTicketTable"));
        return note && note->isVisible() ? note->text() : QString();
    }
    // What the operator was told since the hold, less the new site's note on its measurement
    // system, which a first opening of the screen shows.
    QStringList toldSinceTheHold() const
    {
        QStringList told = answerer->texts().mid(toldBefore);
        told.removeIf([](const QString &text) { return text.startsWith(QLatin1String("Based on your System Information")); });
        return told;
    }
    QVariant stored(const char *column, int serial)
    {
        return db()->execSQLScalar(QStringLiteral("SELECT %1 FROM shipment_ticket WHERE serial_number = :s").arg(QLatin1String(column)), {serial});
    }

    std::unique_ptr<Data::Connection> other;
    bool holding = false;
    qsizetype toldBefore = 0;
    int heldTicket = 0;
};

class NewTicketOnAHeldTicketTable : public AtTheSiteLockWait<NewTicketOnAHeldTicketTableBase> {};

TEST_P(NewTicketOnAHeldTicketTable, WaitsWhileTheTableIsHeldThenTakesTheTypedTruck)
{
    if (GetParam().hold == Hold::TheTable) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !toldSinceTheHold().isEmpty(); }, 30000)) << "the hold was not told";
        // The screen's lists of the table meet the hold as well, each told in the same words.
        for (const QString &told : toldSinceTheHold())
            EXPECT_EQ(told, QString::fromLatin1(Data::DbError::LockedMessage));
        EXPECT_FALSE(begun()) << "the ticket takes typing while its table is held";
        EXPECT_TRUE(waitShown().contains(QLatin1String("another computer is using it"))) << "shown: " << waitShown().toStdString();
        letGo();
        EXPECT_TRUE(QTest::qWaitFor([&] { return begun() && waitShown().isEmpty(); }, 30000)) << "still told: " << waitShown().toStdString();
    } else {
        EXPECT_TRUE(begun()) << "a row held kept the new ticket from beginning";
        EXPECT_EQ(waitShown(), QString());
    }
    // The truck typed key by key, weighed in: the stored ticket is the one typed.
    Typing::TypeInto(screen.get(), screen->cxDBLookupComboBoxTruckID, QStringLiteral("T7"));
    EXPECT_EQ(screen->FieldTruckID->asString(), QStringLiteral("T7"));
    ASSERT_NO_FATAL_FAILURE(weigh(36000));
    const int last = screen->LastSerialNumber;
    screen->ActionAddInboundTicket->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->LastSerialNumber != last; }, 20000)) << answerer->texts().join(" | ").toStdString();
    const int serial = screen->LastSerialNumber;
    EXPECT_EQ(stored("truck_id", serial).toString(), QStringLiteral("T7"));
    // Weighed in loaded or empty, as the site weighs in: the one weight is the scale's.
    EXPECT_EQ(stored("gross", serial).toInt() + stored("tare", serial).toInt(), 36000);
    EXPECT_EQ(stored("parent_serial_number", serial).toInt(), -1) << "weighed in";
    for (const QString &told : toldSinceTheHold())
        EXPECT_EQ(told, QString::fromLatin1(Data::DbError::LockedMessage)) << "the ticket's store was refused";
    if (GetParam().hold == Hold::ARow)
        EXPECT_EQ(toldSinceTheHold(), QStringList()) << toldSinceTheHold().join(" | ").toStdString();
    if (holding)
        letGo();
}

std::string HeldCaseName(const testing::TestParamInfo<HeldCase> &info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Servers, NewTicketOnAHeldTicketTable,
                         testing::Values(HeldCase{"PostgreSQLTable", TicketEngine::PostgreSQL, Hold::TheTable},
                                         HeldCase{"PostgreSQLRow", TicketEngine::PostgreSQL, Hold::ARow},
                                         HeldCase{"MariaDBTable", TicketEngine::MariaDB, Hold::TheTable},
                                         HeldCase{"MariaDBRow", TicketEngine::MariaDB, Hold::ARow}),
                         HeldCaseName);

} // namespace
