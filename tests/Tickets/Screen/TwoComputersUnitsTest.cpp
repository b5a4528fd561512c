#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Controls/Gauge.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Tickets/Data/ImperialUnitTable.h"
#include "Tickets/Screen/Dialogs/FrameLayoutManualWeight.h"
#include "Typing.h"
#include "TicketScreenFixture.h"
#include "Tickets/Screen/Data/OrderModuleLists.h"
#include "support/TestEnvironment.h"

namespace {

// The weighing screen of a computer whose tickets and scale are in kilograms, on a database
// whose unit table a computer in pounds made (pounds of factor 1, kilograms 0.45359237), its
// indicator sending pounds. The ticket keeps the reading in the database's pounds and, in its
// kilograms, the factor times the weight with the fraction dropped, rounded to the nearest ten.
class TwoComputersUnits : public TicketScreenFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        TicketScreenFixture::SetUp();
        VENDREL_REQUIRE_ENGINE_SERVER(GetParam());
        InstallOrderModuleLists();
        makeKilogramSite(GetParam());
        addTruck(QStringLiteral("T1"), QStringLiteral("TRUCK"), 12040, 0);
    }

    // The operator's answer to the manual-weight dialog, once it opens: the weight typed key by
    // key over what it shows, then OK.
    static void typeManualWeight(const QString &typed)
    {
        QTimer::singleShot(0, [typed] {
            TFrameLayoutManualWeight *frame = nullptr;
            ASSERT_TRUE(waitUntil(
                [&] {
                    auto *host = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                    frame = host ? host->findChild<TFrameLayoutManualWeight *>() : nullptr;
                    return frame != nullptr;
                },
                10000));
            frame->EditWeight->selectAll();
            QTest::keyClick(frame->EditWeight, Qt::Key_Backspace);
            QTest::keyClicks(frame->EditWeight, typed);
            frame->cxButtonOk->click();
        });
    }

    void shoot(const char *name)
    {
        const QString folder = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        screen->resize(1291, 700);
        screen->show();
        QCoreApplication::processEvents();
        screen->grab().save(QDir(folder).filePath(QString::fromLatin1(name)));
    }

    QVariant ticketValue(const char *column, int serial)
    {
        return db()->execSQLScalar(QStringLiteral("SELECT %1 FROM shipment_ticket WHERE serial_number = :s").arg(QLatin1String(column)), {serial});
    }

    // The unit deleted from the unit list on another computer, and the list read again as the
    // change event of that deletion has it read.
    void deleteUnitElsewhere(const QString &unit)
    {
        db()->execSQL("DELETE FROM vndrel30_measurement_unit WHERE unit_id = :u", {unit});
        DMLookupTables->FDEventAlerter1Alert(nullptr, QStringLiteral("measurementunit_delete"), {});
    }
};

// 30,000 lb shows as 30,000 x 0.45359237 = 13,607.77, that is 13,608 kg. Against T1's stored
// 12,040 lb the ticket holds gross 30,000, tare 12,040, net 17,960 lb; in kilograms gross
// 13,607 -> 13,610, tare 5,461.25 -> 5,460, net 8,150; net_3 17,960 x 0.00045359237 = 8.15 tonnes.
TEST_P(TwoComputersUnits, TheOnePassTicketHoldsThePoundReadingInItsKilograms)
{
    ASSERT_NO_FATAL_FAILURE(weighPounds(30000));
    EXPECT_EQ(scale->WeightText, "13608") << "the display is in the scale's kilograms";
    ASSERT_TRUE(waitUntil([&] { return screen->GrossWeight == 30000; }, 5000)) << screen->GrossWeight;
    chooseTruck(QStringLiteral("T1"), 12040);
    // Beside the kilogram gauge, kilograms as the ticket prints them: the tare 5,460, the net
    // 13,610 - 5,460 = 8,150. The tare box keeps the truck's pounds and says so.
    EXPECT_EQ(screen->LabelNetWtValue->text(), "8150");
    EXPECT_EQ(screen->LabelTareValue->text(), "5460");
    EXPECT_EQ(screen->cxDBTextEditTare->text(), "12040");
    EXPECT_EQ(screen->dxLayoutItemTextEditTare->caption(), "Tare (lb):");
    // The figures beside the gauge are bare numbers: their captions name the gauge's kilograms.
    EXPECT_EQ(screen->dxLayoutItemTotalTare->caption(), "Tare (kg):");
    EXPECT_EQ(screen->dxLayoutItemNet->caption(), "Net (kg):");
    shoot("ticket-kilogram-computer.png");
    screen->SetAllowedWeight(0);
    screen->cxButtonPrint->click();

    const int serial = screen->LastSerialNumber;
    ASSERT_GT(serial, 0) << answerer->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(storedTicket("ticket_unit", serial).toString(), "kg");
    EXPECT_DOUBLE_EQ(storedTicket("conversion_factor_1", serial).toDouble(), 0.45359237);
    const std::pair<const char *, int> weights[] = {{"gross", 30000},       {"tare", 12040},       {"net", 17960},
                                                    {"ticket_gross", 13610}, {"ticket_tare", 5460}, {"ticket_net", 8150}};
    for (const auto &[column, weight] : weights)
        EXPECT_EQ(storedTicket(column, serial).toInt(), weight) << column;
    EXPECT_DOUBLE_EQ(storedTicket("net_3", serial).toDouble(), 8.15);
}

// A weight the operator types while the scale shows kilograms is typed in kilograms: 13,608 kg
// is 13,608 / 0.45359237 = 30,000.50, that is 30,001 lb, marked as typed; in kilograms 30,001 x
// 0.45359237 = 13,608.22 -> 13,610, less the tare's 5,460: 8,150 beside the gauge and on the row.
TEST_P(TwoComputersUnits, AWeightTypedInKilogramsIsStoredInPounds)
{
    ASSERT_NO_FATAL_FAILURE(weighPounds(30000));
    chooseTruck(QStringLiteral("T1"), 12040);
    screen->SetAllowedWeight(0);
    typeManualWeight(QStringLiteral("13608"));
    screen->ActionManualWeightEnter->trigger();
    ASSERT_TRUE(waitUntil([&] { return screen->GrossWeight == 30001; }, 5000)) << screen->GrossWeight;
    EXPECT_EQ(screen->LabelNetWtValue->text(), "8150");
    answerer->setButton(Ui::mbYes);
    screen->cxButtonPrint->click();

    const int serial = screen->LastSerialNumber;
    ASSERT_GT(serial, 0) << answerer->texts().join(QStringLiteral(" | ")).toStdString();
    const std::pair<const char *, int> weights[] = {{"gross", 30001}, {"manual_gross", 1}, {"net", 17961}, {"ticket_gross", 13610}, {"ticket_net", 8150}};
    for (const auto &[column, weight] : weights)
        EXPECT_EQ(storedTicket(column, serial).toInt(), weight) << column;
}

// A scale set up for kilograms that sends nothing: the weight the operator types is in the
// kilograms beside its display all the same, 13,608 kg stored as 30,001 lb (not as 13,608 lb,
// which would show 6,170 kg).
TEST_P(TwoComputersUnits, AWeightTypedOnASilentKilogramScaleIsStoredInPounds)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    addTcpScale(QStringLiteral("Scale1"), QStringLiteral("Gate"), QString::number(silent.serverPort()));
    SetUpTheScaleForKilograms(scale->Settings->QueryScaleCondition);
    screen->ActivateScale();
    ASSERT_TRUE(waitUntil([&] { return silent.hasPendingConnections(); }, 10000)) << "the scale connects";
    ASSERT_TRUE(scale->NoData);
    chooseTruck(QStringLiteral("T1"), 12040);
    screen->SetAllowedWeight(0);
    typeManualWeight(QStringLiteral("13608"));
    screen->ActionManualWeightEnter->trigger();
    ASSERT_TRUE(waitUntil([&] { return screen->GrossWeight == 30001; }, 5000)) << screen->GrossWeight;
    EXPECT_EQ(screen->LabelNetWtValue->text(), "8150");
}

// T2 may weigh 26,000 lb: 26,000 x 0.45359237 = 11,793.4 -> 11,790 kg beside the gauge. The
// 30,000 lb on the scale (13,610 kg) is over it by 13,610 - 11,790 = 1,820 kg, which the screen
// shows and the operator is told, not the 4,000 of the database's pounds; T2 may not leave
// overloaded.
TEST_P(TwoComputersUnits, TheAllowedWeightAndTheOverloadAreInKilograms)
{
    addTruck(QStringLiteral("T2"), QStringLiteral("TRUCK"), 12040, 26000, false);
    ASSERT_NO_FATAL_FAILURE(weighPounds(30000));
    ASSERT_TRUE(waitUntil([&] { return screen->GrossWeight == 30000; }, 5000)) << screen->GrossWeight;
    screen->resize(1291, 700);
    screen->show();
    ASSERT_NO_FATAL_FAILURE(Typing::TypeInto(screen.get(), screen->cxDBLookupComboBoxTruckID, QStringLiteral("T2")));
    ASSERT_TRUE(waitUntil([&] { return screen->AllowedWeight == 26000; }, 5000)) << screen->AllowedWeight;
    EXPECT_EQ(screen->LabelAllowed->text(), "11790");
    EXPECT_EQ(screen->LabelOverUnderValue->text(), "+1820");
    EXPECT_EQ(screen->LabelNetWtValue->text(), "8150");
    EXPECT_EQ(screen->dxLayoutItemAllowed->caption(), "Allowed (kg):");
    EXPECT_EQ(screen->dxLayoutItemOverUnder->caption(), "Over/Under (kg):");
    shoot("ticket-kilogram-computer-overload.png");
    answerer->setButton(Ui::mbOK);
    const qsizetype before = answerer->texts().size();
    screen->cxButtonPrint->click();
    EXPECT_EQ(answerer->texts().mid(before), QStringList{QStringLiteral("Truck ID [B]T2[/B] is overloaded by 1820 kg.\n\nThis Truck cannot weigh out overloaded.\n")});
    EXPECT_EQ(db()->execSQLScalar("SELECT COUNT(*) FROM shipment_ticket").toInt(), 0) << "T2 may not leave overloaded";
}

// The split-weighing window lists the weights the ticket stores, the database's pounds: its
// table, which a ticket may keep, names pounds, not the kilograms of the gauge.
TEST_P(TwoComputersUnits, TheSplitWeighingTableNamesTheDatabasesPounds)
{
    ASSERT_NO_FATAL_FAILURE(weighPounds(30000));
    ASSERT_TRUE(waitUntil([&] { return screen->GrossWeight == 30000; }, 5000)) << screen->GrossWeight;
    ASSERT_FALSE(screen->ActionEnableSplitWeighing->isChecked());
    screen->ActionEnableSplitWeighing->trigger();
    ASSERT_NE(SplitWeighWindow, nullptr);
    screen->ActionSplitWeighAdd->trigger();
    QString table;
    QMetaObject::invokeMethod(SplitWeighWindow, "GetWeightTableText", Qt::DirectConnection, Q_RETURN_ARG(QString, table));
    EXPECT_EQ(table, "Weight 1   30000 lb\n\nTotal      30000 lb");
    delete SplitWeighWindow.data();
}

// The kilograms deleted from the unit list while the screen still weighs in them (the list
// read again, as after any change of it): the save is refused in words the operator can act on
// and nothing is stored with another unit's factors; the truck stays on the screen.
TEST_P(TwoComputersUnits, ATicketUnitDeletedFromTheListRefusesTheSave)
{
    ASSERT_NO_FATAL_FAILURE(weighPounds(30000));
    ASSERT_TRUE(waitUntil([&] { return screen->GrossWeight == 30000; }, 5000)) << screen->GrossWeight;
    chooseTruck(QStringLiteral("T1"), 12040);
    ASSERT_EQ(screen->cxDBLookupComboBoxUnitID->currentText(), "Kilograms");
    deleteUnitElsewhere(QStringLiteral("kg"));
    // The box names no unit the list no longer has: the unit's id, said to be missing.
    ASSERT_TRUE(waitUntil([&] { return screen->cxDBLookupComboBoxUnitID->currentText() != QLatin1String("Kilograms"); }, 5000));
    EXPECT_EQ(screen->cxDBLookupComboBoxUnitID->currentText(), "kg (not in the list)");
    // Left untouched, the box keeps the ticket's unit: the words are not written for it.
    emit screen->cxDBLookupComboBoxUnitID->lineEdit()->editingFinished();
    EXPECT_EQ(screen->FieldTicketUnit->asString(), "kg");
    screen->SetAllowedWeight(0);
    answerer->setButton(Ui::mbOK);
    // The scale's next reading, with no kilograms to convert its pounds to, is refused too: the
    // operator still reads the missing unit, and only that, on every button that stores.
    ASSERT_TRUE(waitUntil([&] { return scale->UnitRefused; }, 5000));
    for (QToolButton *store : {screen->cxButtonPrint, screen->cxButtonWeighIn}) {
        const qsizetype before = answerer->texts().size();
        store->click();
        EXPECT_EQ(answerer->texts().mid(before),
                  QStringList{QStringLiteral("The ticket unit \"kg\" is not in the list of measurement units, so the weights cannot be "
                                             "converted to it. Choose another ticket unit, or add \"kg\" under Measurement Units, then "
                                             "save the ticket again.")})
            << store->objectName().toStdString();
    }
    EXPECT_EQ(db()->execSQLScalar("SELECT COUNT(*) FROM shipment_ticket").toInt(), 0);
    EXPECT_EQ(screen->FieldTruckID->asString(), "T1");
    shoot("ticket-unit-deleted-refused.png");
}

// A unit of the pound reading deleted from the list while the scale sends 30,000 lb: the gauge
// names the pounds it shows, and the figures beside it never call pounds kilograms. Without the
// kilograms (the ticket unit), the database's pounds stand there as pounds: the net 30,000 -
// 12,040 = 17,960 lb, the tare 12,040 lb. Without the pounds nothing tells what 30,000 weighs in
// the database's unit: no net at all, as for a scale that sends nothing. With the unit back, the
// kilograms are back: 8,150 kg net beside the tare's 5,460.
TEST_P(TwoComputersUnits, AUnitDeletedUnderTheReadingLeavesNoPoundsShownAsKilograms)
{
    struct Case {
        const char *deleted;
        const char *netCaption;
        const char *net;
        const char *tareCaption;
        const char *tare;
    };
    const Case cases[] = {{"kg", "Net (lb):", "17960", "Tare (lb):", "12040"}, {"lb", "Net (kg):", "", "Tare (kg):", "5460"}};
    ASSERT_NO_FATAL_FAILURE(weighPounds(30000));
    ASSERT_TRUE(waitUntil([&] { return screen->GrossWeight == 30000; }, 5000)) << screen->GrossWeight;
    chooseTruck(QStringLiteral("T1"), 12040);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.deleted);
        // The scale's reading taken in kilograms again, not only the list read again.
        ASSERT_TRUE(waitUntil([&] { return !scale->UnitRefused && screen->cxLabelUnits->text() == QLatin1String("kg"); }, 5000))
            << screen->cxLabelUnits->text().toStdString();
        EXPECT_EQ(screen->LabelNetWtValue->text(), "8150");
        EXPECT_EQ(screen->dxLayoutItemNet->caption(), "Net (kg):");
        EXPECT_EQ(screen->LabelTareValue->text(), "5460");
        deleteUnitElsewhere(QLatin1String(c.deleted));
        ASSERT_TRUE(waitUntil([&] { return scale->UnitRefused && screen->cxLabelUnits->text() == QLatin1String("lb"); }, 5000))
            << screen->cxLabelUnits->text().toStdString();
        EXPECT_EQ(screen->dxGaugeControl1DigitalScale1->text(), "30000");
        EXPECT_EQ(screen->dxLayoutItemNet->caption(), c.netCaption);
        EXPECT_EQ(screen->LabelNetWtValue->text(), c.net);
        EXPECT_EQ(screen->dxLayoutItemTotalTare->caption(), c.tareCaption);
        EXPECT_EQ(screen->LabelTareValue->text(), c.tare);
        shoot(qPrintable(QStringLiteral("ticket-%1-deleted-gauge.png").arg(QLatin1String(c.deleted))));
        // The office adds the unit again.
        UseTheImperialUnitTable(*db());
    }
}


INSTANTIATE_TEST_SUITE_P(Engines, TwoComputersUnits, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
