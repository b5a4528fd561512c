// "If the Tare weight is manually edited, update the Truck table": a tare typed over a listed
// truck's stored tare on a one-pass ticket becomes the truck's stored tare (typed, dated now)
// when the site keeps that setting on, and leaves the truck as it was when the site turns it off.
#include <QApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "Helper/Ui/CustomMessageDialogForm.h"
#include "Helper/Ui/MenuImages.h"
#include "MasterData/Modules/DMTruck.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "TicketScreenFixture.h"
#include "Tickets/Screen/Data/OrderModuleLists.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Typing.h"

namespace {

// One row of the table the test runs over. A storedTareAfter of 14020, the tare SetUp gives the
// truck, also tells the test that the truck's tare date must not have moved.
struct TypedTareCase {
    const char *name;
    bool keepTypedTares;   // the weigh-out setting, as the Print Tickets page stores it
    const char *typedTare; // typed into the tare edit key by key, or none (the stored tare stands)
    int storedTareAfter;   // the truck's row after the one-pass ticket
    int manualTareAfter;
};

class TypedTareSetting : public TicketScreenFixture, public testing::WithParamInterface<TypedTareCase> {
protected:
    void SetUp() override
    {
        TicketScreenFixture::SetUp();
        Ui::SetMessageDialogFormClass(TCustomMessageDialogForm::FormClass());
        MenuImages = new TMenuImages;
        InstallOrderModuleLists();
        // The setting is saved in the callback handed to makeScreen, so each case gets a screen of
        // its own built with its own value of keepTypedTares.
        makeScreen(TicketEngine::SQLite, {}, [] {
            TWeighOutSettings settings;
            settings.UpdateTareWeight = TWeighOutSettings::TextFlag(GetParam().keepTypedTares);
            settings.Save();
        });
        // The tare starts as not manual and with a fixed past date, so a rewrite of the row shows
        // in all three columns that truckRow reads.
        db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, manual_tare, tare_date) VALUES "
                      "('T-SCALE', 'TRUCK', 14020, 0, '2026-01-05 08:00:00')");
        // The row went in by plain SQL once the screen existed, so the truck list is read again
        // before the id is typed.
        screen->DataModule()->DMTruck->QueryTruck->refresh();
        screen->resize(1366, 740);
        screen->show();
        screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        answerer->setButton(Ui::mbOK);
    }
    void TearDown() override
    {
        // The screen is destroyed while the images still exist, and the pointer is cleared after
        // the delete so that nothing later finds a dangling one.
        screen.reset();
        delete MenuImages;
        MenuImages = nullptr;
        TicketScreenFixture::TearDown();
    }

    // Reads tare, manual_tare and tare_date in that order, one query each; the test picks them by
    // index, so the order must stay.
    QVariantList truckRow()
    {
        QVariantList values;
        for (const char *column : {"tare", "manual_tare", "tare_date"})
            values << db()->execSQLScalar(QStringLiteral("SELECT %1 FROM vndrel30_truck WHERE truck_id = 'T-SCALE'").arg(QLatin1String(column)));
        return values;
    }
};

TEST_P(TypedTareSetting, AOnePassTicketsTypedTareIsKeptOnTheTruckOnlyWhenTheSiteSaysSo)
{
    const TypedTareCase &c = GetParam();
    // One second of slack: a date stored without its fraction, 10:00:00 for a save at 10:00:00.7,
    // still compares as not earlier than 09:59:59.7.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    weigh(41000);
    Typing::TypeInto(screen.get(), screen->cxDBLookupComboBoxTruckID, QStringLiteral("T-SCALE"));
    ASSERT_EQ(screen->FieldTruckID->asString(), QStringLiteral("T-SCALE"));
    if (c.typedTare) {
        screen->ActionEnableTareEditing->setChecked(true);
        screen->dxLayoutItemTextEditTare->setEnabled(true);
        Typing::TypeInto(screen.get(), screen->cxDBTextEditTare, QLatin1String(c.typedTare));
    }
    screen->cxButtonPrint->click();
    QApplication::processEvents();

    // The ticket takes the typed tare whatever the setting says: 13800 gives a net of 41000 -
    // 13800 = 27200, the stored 14020 gives 26980. Only the truck's row depends on the setting.
    const int tare = c.typedTare ? QByteArray(c.typedTare).toInt() : 14020;
    EXPECT_EQ(db()->execSQLScalar(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket WHERE parent_serial_number = -2 AND gross = 41000 "
                                                 "AND tare = :t AND net = :n"),
                                  {tare, 41000 - tare})
                  .toInt(),
              1)
        << answerer->texts().join(" | ").toStdString();

    const QVariantList truck = truckRow();
    ASSERT_EQ(truck.size(), 3);
    EXPECT_EQ(truck.at(0).toInt(), c.storedTareAfter);
    EXPECT_EQ(truck.at(1).toInt(), c.manualTareAfter);
    const QDateTime taredAt = truck.at(2).toDateTime();
    // Typing 14020 over 14020 lands in the else branch: an equal tare is no edit, so the old date
    // has to stand even with the setting on.
    if (c.storedTareAfter != 14020)
        EXPECT_GE(taredAt, before) << "the typed tare is dated when it was stored";
    else
        EXPECT_EQ(taredAt, QDateTime(QDate(2026, 1, 5), QTime(8, 0))) << "the truck's tare date stands";
}

// The first two rows differ only in the setting; the last two leave it on and change no value.
const TypedTareCase typedTareCases[] = {
    {"typed over the stored tare, setting on", true, "13800", 13800, 1},
    {"typed over the stored tare, setting off", false, "13800", 14020, 0},
    {"the stored tare taken as it is, setting on", true, nullptr, 14020, 0},
    {"the stored tare typed again, setting on", true, "14020", 14020, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, TypedTareSetting, testing::ValuesIn(typedTareCases),
                         [](const testing::TestParamInfo<TypedTareCase> &info) {
                             // Test names may hold only letters, digits and underscores, so "tare,
                             // setting on" becomes "tare__setting_on". Case names must still
                             // differ after that replacement.
                             std::string name;
                             for (const char *p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

} // namespace
