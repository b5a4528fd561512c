#include <QApplication>
#include <QRegularExpression>
#include <QToolButton>
#include <gtest/gtest.h>

#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "TicketScreenFixture.h"
#include "Tickets/Data/OtherComputer.h"
#include "Tickets/Screen/Data/OrderModuleLists.h"
#include "support/TestEnvironment.h"

namespace {

// This computer's weighing screen and a second computer on the same database (SQLite file,
// PostgreSQL, MariaDB). The second one changes a weighed-in ticket while this screen still
// lists it as it was read; what this screen does with it afterwards must not overwrite that.
class TwoComputers : public TicketScreenFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        TicketScreenFixture::SetUp();
        VENDREL_REQUIRE_ENGINE_SERVER(GetParam());
        InstallOrderModuleLists();
        makeScreen(GetParam());
        db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, allowed, allow_overloads) VALUES ('T1', 'TRUCK', 0, 90000, 1)");
        screen->DataModule()->DMTruck->QueryTruck->refresh();
    }

    // Truck T1 weighs in here; the incomplete list stands on its ticket, loaded into the screen,
    // and the scale shows the loaded truck.
    int weighInAndChoose(int inbound, int loaded)
    {
        weigh(inbound);
        chooseTruck(QStringLiteral("T1"), 0);
        screen->ActionAddInboundTicket->trigger();
        const int serial = screen->LastSerialNumber;
        EXPECT_GT(serial, 0) << answerer->texts().join(QStringLiteral(" | ")).toStdString();
        weigh(loaded);
        Data::Query *list = inboundList();
        list->macroByName(QStringLiteral("table_name")).setAsIdentifier(QStringLiteral("shipment_ticket"));
        list->close();
        list->open();
        EXPECT_TRUE(list->locate(QStringLiteral("serial_number"), serial));
        screen->IncompleteGridEnter();
        EXPECT_EQ(screen->FieldTare->asInteger(), inbound) << "the weighed-in ticket is loaded";
        return serial;
    }

    Data::Query *inboundList() { return screen->DataModule()->QueryTicketInbound; }
    QVariant stored(const char *column, int serial)
    {
        return db()->execSQLScalar(QStringLiteral("SELECT %1 FROM shipment_ticket WHERE serial_number = :s").arg(QLatin1String(column)), {serial});
    }
    // What the operator was told since `from`.
    QStringList toldSince(qsizetype from) const { return answerer->texts().mid(from); }
    // With VENDREL_SCREENSHOT_DIR set, the dialogs the operator is shown and the screen after
    // them are kept as pictures there, named after the test and the engine.
    void keepPictures(const QString &name)
    {
        const QString folder = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        m_pictures = folder + QLatin1Char('/') + name + QLatin1Char('-') + QString::fromStdString(ticketEngineName(testing::TestParamInfo<TicketEngine>(GetParam(), 0)));
        screen->resize(1366, 768);
        screen->show();
        answerer->setBeforeAnswer([this] {
            if (QWidget *dialog = QApplication::activeModalWidget())
                dialog->grab().save(m_pictures + QStringLiteral("-dialog.png"));
        });
    }
    void pictureOfTheScreen()
    {
        if (!m_pictures.isEmpty()) {
            QCoreApplication::processEvents();
            screen->grab().save(m_pictures + QStringLiteral("-screen.png"));
        }
    }
    QString m_pictures;
    static QString joined(const QStringList &texts) { return texts.join(QStringLiteral(" | ")); }
};

TEST_P(TwoComputers, AWeighOutOfATicketCompletedElsewhereIsRefusedAndTheFirstCompletionStays)
{
    const int serial = weighInAndChoose(14000, 38000);
    const int number = stored("ticket_number", serial).toInt();
    // The other scale house weighs the truck out first, at 36,000.
    OtherComputer other(*db());
    other.complete(QStringLiteral("shipment_ticket"), serial, 36000, 14000);
    ASSERT_EQ(stored("net", serial).toInt(), 22000);

    // This screen still lists the ticket as weighed in; its operator completes it at 38,000.
    ASSERT_TRUE(inboundList()->locate(QStringLiteral("serial_number"), serial)) << "the list is stale";
    keepPictures(QStringLiteral("refused-weigh-out"));
    const qsizetype before = answerer->texts().size();
    screen->LastSerialNumber = -1;
    screen->cxButtonPrint->click();
    pictureOfTheScreen();

    const QStringList told = toldSince(before);
    ASSERT_EQ(told.size(), 1) << joined(told).toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Ticket %1 was completed on another computer at \\d\\d:\\d\\d; the list has been "
                                                  "refreshed\\.$")
                                       .arg(number))
                    .match(told.front())
                    .hasMatch())
        << told.front().toStdString();
    // The first completion's row is as it was printed there.
    EXPECT_EQ(stored("gross", serial).toInt(), 36000);
    EXPECT_EQ(stored("net", serial).toInt(), 22000);
    EXPECT_EQ(stored("parent_serial_number", serial).toInt(), -2);
    EXPECT_EQ(stored("edit_count", serial).toInt(), 0) << "no edit of the completed ticket";
    // The list was read again and the screen is ready for the next truck; the stored ticket is
    // the one "Last Ticket" shows, and nothing was printed here.
    EXPECT_FALSE(inboundList()->locate(QStringLiteral("serial_number"), serial));
    EXPECT_TRUE(screen->FieldTruckID->isNull());
    EXPECT_EQ(screen->LastSerialNumber, serial);
    EXPECT_EQ(toldSince(before).filter(QStringLiteral("printer"), Qt::CaseInsensitive), QStringList{});

    // The next truck weighs in as usual.
    weigh(15000);
    chooseTruck(QStringLiteral("T1"), 0);
    screen->ActionAddInboundTicket->trigger();
    EXPECT_GT(screen->LastSerialNumber, serial) << joined(toldSince(before)).toStdString();
}

// With database events the list follows the other computer at once: the completed ticket
// leaves it while this screen still shows the weigh-in it had loaded. Complete Ticket then must
// neither complete another row of the list nor do nothing: it is refused and told.
TEST_P(TwoComputers, AWeighOutOfALoadedTicketThatTheListLetGoIsRefusedAndTold)
{
    struct Case {
        const char *name;
        bool otherTicketListed; // a second weighed-in ticket stays in the list
    };
    for (const Case &test : {Case{"the list is empty", false}, Case{"another ticket is listed", true}}) {
        SCOPED_TRACE(test.name);
        const int other = test.otherTicketListed ? weighInAndChoose(15000, 15000) : 0;
        screen->ActionTicketNew->trigger();
        const int serial = weighInAndChoose(14000, 38000);
        const int number = stored("ticket_number", serial).toInt();
        OtherComputer elsewhere(*db());
        elsewhere.complete(QStringLiteral("shipment_ticket"), serial, 36000, 14000);
        // The event of the other computer's change.
        screen->DataModule()->FDEventAlerterTicketAlert(nullptr, QStringLiteral("UpdateTicket"), QVariant());
        ASSERT_FALSE(inboundList()->locate(QStringLiteral("serial_number"), serial)) << "the list followed the event";
        EXPECT_EQ(screen->FieldTare->asInteger(), 14000) << "the screen still shows the weigh-in";

        const qsizetype before = answerer->texts().size();
        screen->cxButtonWeighOut->click();
        const QStringList told = toldSince(before);
        ASSERT_EQ(told.size(), 1) << joined(told).toStdString();
        EXPECT_TRUE(told.front().startsWith(QStringLiteral("Ticket %1 was completed on another computer at ").arg(number))) << told.front().toStdString();
        EXPECT_EQ(stored("net", serial).toInt(), 22000);
        EXPECT_EQ(stored("edit_count", serial).toInt(), 0);
        if (other) {
            EXPECT_EQ(stored("parent_serial_number", other).toInt(), -1) << "the other listed ticket is still weighed in";
            EXPECT_EQ(stored("tare", other).toInt(), 15000);
        }
        EXPECT_TRUE(screen->FieldTruckID->isNull()) << "the screen is at a new ticket";
        db()->execSQL("DELETE FROM shipment_ticket");
        screen->DataModule()->FDEventAlerterTicketAlert(nullptr, QStringLiteral("DeleteTicket"), QVariant());
    }
}

TEST_P(TwoComputers, ADeleteOfAWeighedInTicketCompletedElsewhereIsRefused)
{
    const int serial = weighInAndChoose(14000, 38000);
    const int number = stored("ticket_number", serial).toInt();
    OtherComputer other(*db());
    other.complete(QStringLiteral("shipment_ticket"), serial, 36000, 14000);

    // The operator deletes the ticket from the incomplete list, with the list's navigator.
    screen->IncompleteGridExit();
    ASSERT_TRUE(inboundList()->locate(QStringLiteral("serial_number"), serial));
    const qsizetype before = answerer->texts().size();
    Ui::DBNavigator navigator;
    navigator.setConfirmDelete(false);
    navigator.setDataSource(screen->DataModule()->DataSourceTicketInbound);
    navigator.clickButton(Ui::DBNavigator::Button::Delete);

    const QStringList told = toldSince(before);
    EXPECT_EQ(told.filter(QStringLiteral("Ticket %1 was completed on another computer at ").arg(number)).size(), 1) << joined(told).toStdString();
    EXPECT_EQ(stored("net", serial).toInt(), 22000) << "the completed ticket is kept";
    EXPECT_FALSE(inboundList()->updatesPending());
    EXPECT_FALSE(inboundList()->locate(QStringLiteral("serial_number"), serial)) << "the list shows what is stored";
}

TEST_P(TwoComputers, AWeighOutOfATicketEditedElsewhereCompletesItWithTheOtherComputersChange)
{
    // An edit elsewhere that leaves the ticket weighed in does not stop the weigh-out, and what
    // the weigh-out does not write stays as the other computer wrote it.
    const int serial = weighInAndChoose(14000, 38000);
    OtherComputer other(*db());
    other.read(QStringLiteral("shipment_ticket"), serial);
    other.set("note", QStringLiteral("gate 2"));
    other.save();

    const qsizetype before = answerer->texts().size();
    screen->cxButtonPrint->click();
    EXPECT_EQ(toldSince(before).filter(QStringLiteral("another computer")), QStringList{}) << joined(toldSince(before)).toStdString();
    EXPECT_EQ(stored("parent_serial_number", serial).toInt(), -2);
    EXPECT_EQ(stored("net", serial).toInt(), 24000);
    EXPECT_EQ(stored("note", serial).toString(), QStringLiteral("gate 2"));
}

INSTANTIATE_TEST_SUITE_P(Engines, TwoComputers, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
