// "Net:" beside the gauge of the standard and the compact weighing screen shows a net only once
// both its weights exist: nothing while the scale is empty or no tare is known (not the one
// weight it has), the difference once both are there, and what Weigh In and Weigh Out store.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "Devices/Scale/DMScale.h"
#include "MasterData/Modules/DMTruck.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "ScreenFixture.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"
#include "Tickets/Screen/Data/OrderModuleLists.h"
#include "Tickets/Screen/Frame/FrameTicketCompact.h"
#include "Tickets/Screen/Frame/FrameTicketParts.h"
#include "Typing.h"
#include "support/Operator/Alerts.h"
#include "support/Operator/ScreenPicture.h"
#include "support/TestEnvironment.h"

namespace {

struct NetScreen {
    const char *name;
    TicketEngine engine;
    std::function<TFrameTicket *()> make;
};

TFrameTicket *standardScreen() { return Ui::Create<TFrameTicket>(nullptr); }
TFrameTicket *compactScreen() { return Ui::Create<TFrameTicketCompact>(nullptr); }

class NetOfBothWeights : public ScreenFixture, public testing::WithParamInterface<NetScreen> {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        VENDREL_REQUIRE_ENGINE_SERVER(GetParam().engine);
        InstallOrderModuleLists();
        TicketScreenFixture::makeScreen(GetParam().engine);
        // The screen of the case, in the place of the standard one the fixture makes.
        screen.reset();
        screen.reset(GetParam().make());
        scale = screen->ScaleModule();
        ASSERT_NE(scale, nullptr);
        scale->EnableDataSources();
        screen->resize(1366, 740);
        screen->show();
        screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        answerer->setButton(Ui::mbOK);
    }
    QString net() const { return screen->LabelNetWtValue->text(); }
    QVariant stored(const char *column, int serial)
    {
        return db()->execSQLScalar(QStringLiteral("SELECT %1 FROM shipment_ticket WHERE serial_number = :s").arg(QLatin1String(column)), {serial});
    }

    // A truck the site has not listed, and its tare typed key by key, as the operator does with
    // tare editing on; what "Net:" showed after each key.
    QStringList typeTruckAndTare(const QString &tare)
    {
        Typing::TypeInto(screen.get(), screen->cxDBLookupComboBoxTruckID, QStringLiteral("T-NEW"));
        if (!screen->ActionEnableTareEditing->isChecked())
            screen->ActionEnableTareEditing->trigger();
        QStringList shown;
        EXPECT_TRUE(screen->cxDBTextEditTare->isEnabled()) << "tare editing is on";
        EXPECT_TRUE(screen->cxDBTextEditTare->isVisible());
        Typing::FocusOn(screen.get(), screen->cxDBTextEditTare);
        screen->cxDBTextEditTare->selectAll();
        for (const QChar key : tare) {
            QTest::keyClick(screen->cxDBTextEditTare, key.toLatin1(), Qt::NoModifier, 20);
            QApplication::processEvents();
            shown << net();
        }
        Typing::Tab();
        return shown;
    }
};

TEST_P(NetOfBothWeights, ANetShowsOnlyOnceTheWeightAndTheTareExist)
{
    ASSERT_NO_FATAL_FAILURE(weigh(0));
    ASSERT_TRUE(waitUntil([&] { return scale->HasWeight(); }, 5000)) << "the empty scale's first reading";
    EXPECT_EQ(net(), QString()) << "an empty scale and no tare";

    const QStringList whileTyping = typeTruckAndTare(QStringLiteral("14250"));
    EXPECT_EQ(screen->FieldTare->asInteger(), 14250);
    EXPECT_EQ(screen->LabelTareValue->text(), QStringLiteral("14250"));
    EXPECT_EQ(whileTyping, QStringList(5, QString())) << "the tare alone is no net, key after key";
    EXPECT_EQ(net(), QString());
    KeepWindowPictures(screen.get(), QStringLiteral("net-%1-tare-on-an-empty-scale").arg(QLatin1String(GetParam().name)));

    struct Reading {
        int scale;
        bool detection;
        const char *net;
    };
    const Reading readings[] = {
        {40000, true, "25750"},
        {10000, true, "4250"},   // the lighter weighing is the tare: never a negative weight
        {10000, false, "-4250"}, // the weighing is the gross: the negative net a save refuses
        {40000, false, "25750"},
        {0, false, ""},          // the truck has left the scale
        {0, true, ""},
    };
    for (const Reading &r : readings) {
        SCOPED_TRACE(r.scale);
        if (screen->ActionEnableGrossTareDetection->isChecked() != r.detection)
            screen->ActionEnableGrossTareDetection->trigger();
        if (screen->GrossWeight != r.scale) {
            ASSERT_NO_FATAL_FAILURE(weigh(r.scale));
        }
        EXPECT_EQ(net(), QLatin1String(r.net)) << (r.detection ? "detection on" : "detection off");
    }

    // A truck on the scale with its tare erased: the weight alone is no net either.
    ASSERT_NO_FATAL_FAILURE(weigh(40000));
    ASSERT_EQ(net(), QStringLiteral("25750"));
    KeepWindowPictures(screen.get(), QStringLiteral("net-%1-truck-on-the-scale").arg(QLatin1String(GetParam().name)));
    Typing::FocusOn(screen.get(), screen->cxDBTextEditTare);
    screen->cxDBTextEditTare->selectAll();
    QTest::keyClick(screen->cxDBTextEditTare, Qt::Key_Delete);
    Typing::Tab();
    EXPECT_EQ(screen->TotalTare, 0);
    EXPECT_EQ(net(), QString());
}

// Weigh In stores the first weighing as the incomplete ticket keeps it (its tare, which its net
// holds until the second). Chosen from the list, the weigh-in shows that first weighing beside
// the gauge as "Inbound:" and the net of both; Weigh Out stores the heavier weighing as the gross
// and the lighter as the tare (gross/tare detection), whichever came first. The truck's own Tare
// box holds the first weighing until then: typing over it changes what the completion weighs
// the scale against.
TEST_P(NetOfBothWeights, WeighInAndOutStoreTheWeighingsAndTheNetOfBoth)
{
    struct TwoPass {
        const char *what;
        const char *truck;
        int in, out, gross, tare, net;
    };
    const TwoPass cases[] = {
        {"weighed in empty", "T-NEW", 15000, 39000, 39000, 15000, 24000},
        {"weighed in loaded", "T-LOADED", 22040, 8120, 22040, 8120, 13920},
    };
    if (!screen->ActionEnableGrossTareDetection->isChecked())
        screen->ActionEnableGrossTareDetection->trigger();
    for (const TwoPass &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(weigh(c.in));
        Typing::TypeInto(screen.get(), screen->cxDBLookupComboBoxTruckID, QLatin1String(c.truck));
        EXPECT_EQ(net(), QString()) << "a truck on the scale and no tare";
        screen->cxButtonWeighIn->click();
        QApplication::processEvents();
        const int inbound = screen->LastSerialNumber;
        ASSERT_GT(inbound, 0) << answerer->texts().join(" | ").toStdString();
        EXPECT_EQ(stored("parent_serial_number", inbound).toInt(), -1);
        EXPECT_EQ(stored("gross", inbound).toInt(), 0);
        EXPECT_EQ(stored("tare", inbound).toInt(), c.in);
        EXPECT_EQ(stored("net", inbound).toInt(), c.in) << "an incomplete ticket's net holds its first weighing";
        EXPECT_EQ(net(), QString()) << "the next ticket has no tare yet";

        ASSERT_NO_FATAL_FAILURE(weigh(c.out));
        EXPECT_EQ(net(), QString());
        Data::Query *list = screen->DataModule()->QueryTicketInbound;
        list->refresh();
        ASSERT_TRUE(list->locate(QStringLiteral("serial_number"), inbound));
        screen->IncompleteGridEnter();
        QApplication::processEvents();
        EXPECT_EQ(screen->dxLayoutItemTotalTare->caption(), QStringLiteral("Inbound:"));
        EXPECT_EQ(screen->LabelTareValue->text(), QString::number(c.in));
        EXPECT_EQ(screen->cxDBTextEditTare->text(), QString::number(c.in));
        EXPECT_EQ(net(), QString::number(c.net));
        KeepWindowPictures(screen.get(), QStringLiteral("net-%1-%2-chosen").arg(QLatin1String(GetParam().name), QLatin1String(c.truck)));
        screen->cxButtonPrint->click();
        QApplication::processEvents();

        EXPECT_EQ(stored("parent_serial_number", inbound).toInt(), -2) << answerer->texts().join(" | ").toStdString();
        EXPECT_EQ(stored("gross", inbound).toInt(), c.gross);
        EXPECT_EQ(stored("tare", inbound).toInt(), c.tare);
        EXPECT_EQ(stored("net", inbound).toInt(), c.net);
        screen->IncompleteGridExit();
    }
}

// An empty scale is no weighing: neither Print (a one-pass ticket on the typed tare) nor the
// completion of a weigh-in stores a ticket of the one weight it has, with gross/tare detection
// (which would take that weight for the gross) or without.
TEST_P(NetOfBothWeights, AnEmptyScaleStoresNoTicketOfTheOneWeight)
{
    ASSERT_NO_FATAL_FAILURE(weigh(15000));
    Typing::TypeInto(screen.get(), screen->cxDBLookupComboBoxTruckID, QStringLiteral("T-IN"));
    screen->cxButtonWeighIn->click();
    QApplication::processEvents();
    const int inbound = screen->LastSerialNumber;
    ASSERT_GT(inbound, 0) << answerer->texts().join(" | ").toStdString();

    ASSERT_NO_FATAL_FAILURE(weigh(0));
    ASSERT_TRUE(waitUntil([&] { return scale->HasWeight() && screen->GrossWeight == 0; }, 5000));
    const auto tickets = [this] { return db()->execSQLScalar(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket")).toInt(); };
    const int before = tickets();
    for (const bool detection : {true, false}) {
        SCOPED_TRACE(detection ? "detection on" : "detection off");
        if (screen->ActionEnableGrossTareDetection->isChecked() != detection)
            screen->ActionEnableGrossTareDetection->trigger();

        screen->ActionTicketNew->trigger();
        typeTruckAndTare(QStringLiteral("14250"));
        qsizetype alerts = ShownAlertTexts().size();
        screen->cxButtonPrint->click();
        QApplication::processEvents();
        EXPECT_EQ(tickets(), before) << "no one-pass ticket";
        EXPECT_TRUE(ShownAlertTexts().mid(alerts).join(" | ").contains(QStringLiteral("There is no weight on the scale")))
            << ShownAlertTexts().mid(alerts).join(" | ").toStdString();

        Data::Query *list = screen->DataModule()->QueryTicketInbound;
        list->refresh();
        ASSERT_TRUE(list->locate(QStringLiteral("serial_number"), inbound));
        screen->IncompleteGridEnter();
        EXPECT_EQ(net(), QString()) << "the weigh-in's weight alone";
        alerts = ShownAlertTexts().size();
        screen->cxButtonPrint->click();
        QApplication::processEvents();
        EXPECT_TRUE(ShownAlertTexts().mid(alerts).join(" | ").contains(QStringLiteral("There is no weight on the scale")))
            << ShownAlertTexts().mid(alerts).join(" | ").toStdString();
        EXPECT_EQ(stored("parent_serial_number", inbound).toInt(), -1) << "the weigh-in waits for its second weighing";
        EXPECT_EQ(stored("gross", inbound).toInt(), 0);
        screen->IncompleteGridExit();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, NetOfBothWeights,
                         testing::Values(NetScreen{"StandardSQLite", TicketEngine::SQLite, standardScreen},
                                         NetScreen{"StandardPostgreSQL", TicketEngine::PostgreSQL, standardScreen},
                                         NetScreen{"StandardMariaDB", TicketEngine::MariaDB, standardScreen},
                                         NetScreen{"CompactSQLite", TicketEngine::SQLite, compactScreen}),
                         [](const testing::TestParamInfo<NetScreen> &info) { return std::string(info.param.name); });

} // namespace
