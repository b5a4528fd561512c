// The "Manual tare weight" line of a ticket follows where its tare came from, ticket after
// ticket on one screen: typed, the truck's stored tare (read by the scale or typed), the
// scale's weigh-in, "Use Current Tare", after a reprint and after the screen is opened again.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "Helper/Ui/CustomMessageDialogForm.h"
#include "Helper/Ui/MenuImages.h"
#include "MasterData/Modules/DMTruck.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "TicketScreenFixture.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"
#include "Tickets/Screen/Data/OrderModuleLists.h"
#include "Tickets/Screen/Frame/FrameTicketParts.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Typing.h"
#include "support/TestEnvironment.h"

namespace {

enum class Road { OnePass, WeighInOut, WeighInOnStoredTare };
enum class Before { Nothing, Reprint, Reopen };

struct TareCase {
    const char *name;
    Before before;
    const char *truck;
    const char *typedTare; // typed into the tare edit key by key, or none
    Road road;
    int manualTare;        // on the stored ticket, which the printed ticket reads
};

// T-SCALE's stored tare was read by the scale, T-HAND's was typed in the truck editor.
class TareMark : public TicketScreenFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        TicketScreenFixture::SetUp();
        VENDREL_REQUIRE_ENGINE_SERVER(GetParam());
        Ui::SetMessageDialogFormClass(TCustomMessageDialogForm::FormClass());
        MenuImages = new TMenuImages;
        InstallOrderModuleLists();
        // The marks are of the tares as typed: the trucks keep their stored tares throughout.
        makeScreen(GetParam(), {}, [] {
            TWeighOutSettings settings;
            settings.UpdateTareWeight = TWeighOutSettings::TextFlag(false);
            settings.Save();
        });
        db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, manual_tare) VALUES "
                      "('T-SCALE', 'TRUCK', 14020, 0), ('T-HAND', 'TRUCK', 13500, 1)");
        show();
        answerer->setButton(Ui::mbOK);
    }
    void TearDown() override
    {
        screen.reset();
        delete MenuImages;
        MenuImages = nullptr;
        TicketScreenFixture::TearDown();
    }

    void show()
    {
        screen->DataModule()->DMTruck->QueryTruck->refresh();
        screen->resize(1366, 740);
        screen->show();
        screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    }
    // The screen closed and opened again, as the tile does.
    void reopen()
    {
        screen.reset();
        screen.reset(Ui::Create<TFrameTicket>(nullptr));
        scale = screen->ScaleModule();
        scale->EnableDataSources();
        scaleMade = false;
        indicator.reset();
        show();
    }

    int manualTareOf(int serial)
    {
        return db()->execSQLScalar(QStringLiteral("SELECT manual_tare FROM shipment_ticket WHERE serial_number = :s"), {serial}).toInt();
    }
    int mark(const Ui::LayoutItemBase *item) const { return screen->ItemImageIndex(item); }

    // The truck typed, and the tare if the case types one; both marks agree with the flag.
    void header(const TareCase &c)
    {
        Typing::TypeInto(screen.get(), screen->cxDBLookupComboBoxTruckID, QLatin1String(c.truck));
        ASSERT_EQ(screen->FieldTruckID->asString(), QLatin1String(c.truck));
        if (c.typedTare) {
            screen->ActionEnableTareEditing->setChecked(true);
            screen->dxLayoutItemTextEditTare->setEnabled(true);
            Typing::TypeInto(screen.get(), screen->cxDBTextEditTare, QLatin1String(c.typedTare));
            ASSERT_EQ(screen->FieldTare->asString(), QLatin1String(c.typedTare));
        }
    }

    // The ticket of the case, through the screen's buttons; its serial number.
    int weighTicket(const TareCase &c)
    {
        const int expectedMark = c.manualTare ? TareMarkManual : TareMarkStored;
        switch (c.road) {
        case Road::OnePass: {
            weigh(41000);
            header(c);
            EXPECT_EQ(mark(screen->dxLayoutItemTextEditTare), expectedMark);
            EXPECT_EQ(mark(screen->dxLayoutItemTotalTare), expectedMark);
            const int before = screen->LastSerialNumber;
            screen->cxButtonPrint->click();
            QApplication::processEvents();
            return screen->LastSerialNumber != before ? screen->LastSerialNumber : -1;
        }
        case Road::WeighInOut:
        case Road::WeighInOnStoredTare: {
            weigh(15000);
            header(c);
            if (c.road == Road::WeighInOnStoredTare)
                screen->ActionAddInboundStoredTare->trigger();
            screen->ActionAddInboundTicket->trigger();
            const int inbound = screen->LastSerialNumber;
            if (inbound <= 0)
                return -1;
            EXPECT_EQ(manualTareOf(inbound), c.manualTare) << "weighed in";
            weigh(39000);
            Data::Query *list = screen->DataModule()->QueryTicketInbound;
            list->refresh();
            if (!list->locate(QStringLiteral("serial_number"), inbound))
                return -1;
            screen->IncompleteGridEnter();
            EXPECT_EQ(mark(screen->dxLayoutItemTotalTare), expectedMark) << "the weighed-in ticket's own mark";
            screen->cxButtonPrint->click();
            QApplication::processEvents();
            return inbound;
        }
        }
        return -1;
    }
};

const TareCase tareCases[] = {
    {"typed tare", Before::Nothing, "T-SCALE", "9000", Road::OnePass, 1},
    {"scale-read stored tare after a typed one", Before::Nothing, "T-SCALE", nullptr, Road::OnePass, 0},
    {"typed stored tare", Before::Nothing, "T-HAND", nullptr, Road::OnePass, 1},
    {"scale-read stored tare after a typed stored one", Before::Nothing, "T-SCALE", nullptr, Road::OnePass, 0},
    {"typed over the stored tare", Before::Nothing, "T-SCALE", "14500", Road::OnePass, 1},
    {"an unlisted truck's typed tare", Before::Nothing, "T-NEW", "8000", Road::OnePass, 1},
    {"after a reprint of a typed tare", Before::Reprint, "T-SCALE", nullptr, Road::OnePass, 0},
    {"weighed in and out on the scale", Before::Nothing, "T-SCALE", nullptr, Road::WeighInOut, 0},
    {"weighed in on a typed stored tare", Before::Nothing, "T-HAND", nullptr, Road::WeighInOnStoredTare, 1},
    {"weighed in on a scale-read stored tare", Before::Nothing, "T-SCALE", nullptr, Road::WeighInOnStoredTare, 0},
    {"typed tare before a reopen", Before::Nothing, "T-HAND", nullptr, Road::OnePass, 1},
    {"after the screen reopens", Before::Reopen, "T-SCALE", nullptr, Road::OnePass, 0},
};

TEST_P(TareMark, FollowsTheTaresSourceTicketAfterTicket)
{
    int last = -1;
    for (const TareCase &c : tareCases) {
        SCOPED_TRACE(c.name);
        if (c.before == Before::Reprint) {
            ASSERT_TRUE(screen->ActionPrintLastTicket->isEnabled());
            screen->ActionPrintLastTicket->trigger();
            QApplication::processEvents();
            EXPECT_EQ(manualTareOf(last), 1) << "a reprint keeps the ticket as stored";
        } else if (c.before == Before::Reopen) {
            reopen();
        }
        const int serial = weighTicket(c);
        ASSERT_GT(serial, 0) << answerer->texts().join(" | ").toStdString();
        EXPECT_EQ(manualTareOf(serial), c.manualTare);
        last = serial;
    }
}

// A weigh-in chosen from the list shows what it was stored with, whatever the pad showed before:
// its own mark on the tare and the total, "Inbound:" and its inbound weight as the tare, and the
// net against the scale, the mark and flag it completes with.
struct ChosenWeighIn {
    const char *name;
    const char *truck;
    bool onStoredTare;
    const char *padTruck; // on the pad when the weigh-in is chosen, or none
    const char *padTare;  // typed on the pad, key by key, when the weigh-in is chosen, or none
    int manualTare;
};

const ChosenWeighIn chosenWeighIns[] = {
    {"weighed in on the scale, chosen from an empty pad", "T-SCALE", false, nullptr, nullptr, 0},
    {"weighed in on a typed stored tare, chosen over a scale-read truck", "T-HAND", true, "T-SCALE", nullptr, 1},
    {"weighed in on the scale, chosen over a typed tare", "T-SCALE", false, "T-NEW", "8000", 0},
    {"weighed in on a scale-read stored tare, chosen over a typed stored one", "T-SCALE", true, "T-HAND", nullptr, 0},
};

TEST_P(TareMark, AWeighedInTicketChosenFromTheListShowsItsOwnMarks)
{
    for (const ChosenWeighIn &c : chosenWeighIns) {
        SCOPED_TRACE(c.name);
        weigh(15000);
        header({c.name, Before::Nothing, c.truck, nullptr, Road::WeighInOut, c.manualTare});
        if (c.onStoredTare)
            screen->ActionAddInboundStoredTare->trigger();
        screen->ActionAddInboundTicket->trigger();
        const int inbound = screen->LastSerialNumber;
        ASSERT_GT(inbound, 0) << answerer->texts().join(" | ").toStdString();
        const int inboundWeight =
            db()->execSQLScalar(QStringLiteral("SELECT net FROM shipment_ticket WHERE serial_number = :s"), {inbound}).toInt();
        ASSERT_GT(inboundWeight, 0);
        if (c.padTruck)
            header({c.name, Before::Nothing, c.padTruck, c.padTare, Road::OnePass, 0});
        weigh(39000);
        Data::Query *list = screen->DataModule()->QueryTicketInbound;
        list->refresh();
        ASSERT_TRUE(list->locate(QStringLiteral("serial_number"), inbound));
        screen->IncompleteGridEnter();

        const int expectedMark = c.manualTare ? TareMarkManual : TareMarkStored;
        EXPECT_EQ(screen->FieldTruckID->asString(), QLatin1String(c.truck));
        EXPECT_EQ(mark(screen->dxLayoutItemTextEditTare), expectedMark) << "the tare";
        EXPECT_EQ(mark(screen->dxLayoutItemTrailer1Tare), TareMarkStored) << "no first trailer";
        EXPECT_EQ(mark(screen->dxLayoutItemTrailer2Tare), TareMarkStored) << "no second trailer";
        EXPECT_EQ(mark(screen->dxLayoutItemTotalTare), expectedMark) << "the total";
        EXPECT_EQ(screen->dxLayoutItemTotalTare->caption(), QStringLiteral("Inbound:"));
        EXPECT_EQ(screen->dxLayoutItemTotalTare->property("captionImageIndex"), QVariant(expectedMark));
        EXPECT_EQ(screen->LabelTareValue->text(), QString::number(inboundWeight));
        EXPECT_EQ(screen->cxDBTextEditTare->text(), QString::number(inboundWeight));
        EXPECT_FALSE(screen->cxDBTextEditTare->isModified()) << "the typed tare gave way to the weigh-in's";
        EXPECT_EQ(screen->LabelNetWtValue->text(), QString::number(39000 - inboundWeight));
        EXPECT_EQ(screen->FieldManualTare->asInteger(), c.manualTare);

        screen->cxButtonPrint->click();
        QApplication::processEvents();
        EXPECT_EQ(manualTareOf(inbound), c.manualTare) << "completed";
        EXPECT_EQ(db()->execSQLScalar(QStringLiteral("SELECT net FROM shipment_ticket WHERE serial_number = :s"), {inbound}).toInt(),
                  39000 - inboundWeight);
        // The operator leaves the list for the next truck, so that the list's next change does
        // not load its row over what is typed.
        screen->IncompleteGridExit();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, TareMark, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

} // namespace
