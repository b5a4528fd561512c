// The weighing screen as a new site meets it in its first hour: trucks and customers entered
// elsewhere while the screen is open, typed into the header key by key, a one-pass ticket on
// the truck's stored tare, the Tare button, "Use Current Tare", the reprint of the last ticket
// and the print of a ticket by its number.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUuid>

#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Grids/Screens/FrameQGrid.h"
#include "Platform/Ui/Grid/GridColumn.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "ScreenFixture.h"
#include "Typing.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"
#include "Tickets/Screen/Data/OrderModuleLists.h"
#include "Tickets/Screen/Dialogs/SerialNumber.h"

namespace {

class WeighingRoad : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        InstallOrderModuleLists();
        makeScreen();
        screen->resize(1366, 740);
        screen->show();
        screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        // Entered in the editors after the screen was opened; the lists hear of it and refresh.
        // Entered as a new site does, with no vehicle type.
        db()->execSQL("INSERT INTO vndrel30_truck (truck_id, tare, manual_tare) VALUES ('T100', 14020, 0)");
        db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare) VALUES ('TR1', 'TRAILER', 4000)");
        db()->execSQL("INSERT INTO vndrel30_customer (customer_id, name) VALUES ('ACME', 'Acme Quarry')");
        screen->DataModule()->DMTruck->QueryTruck->refresh();
        screen->DataModule()->DataSourceCustomerList->dataSet()->refresh();
        QTest::qWait(50);
        answerer->setButton(Ui::mbOK);
    }

    void focusOn(QWidget *field) { Typing::FocusOn(screen.get(), field); }

    static QStringList items(const QComboBox *combo)
    {
        QStringList shown;
        for (int i = 0; i < combo->count(); ++i)
            shown << combo->itemText(i);
        return shown;
    }

    void typeInto(QComboBox *combo, const QString &text, int msPerKey = 20) { Typing::TypeInto(screen.get(), combo, text, msPerKey); }

    QVariant ticketValue(const char *column, int serial)
    {
        return db()->execSQLScalar(QStringLiteral("SELECT %1 FROM shipment_ticket WHERE serial_number = :s").arg(QLatin1String(column)), {serial});
    }
    static QStringList shownCaptions(const Ui::GridTableView *view)
    {
        QStringList captions;
        for (const Ui::GridColumn *column : view->columns())
            if (column->visible)
                captions << column->shownCaption();
        return captions;
    }

    int onePass()
    {
        const int before = screen->LastSerialNumber;
        screen->cxButtonPrint->click();
        QApplication::processEvents();
        return screen->LastSerialNumber != before ? screen->LastSerialNumber : -1;
    }
};

TEST_F(WeighingRoad, ATruckEnteredElsewhereIsListedAndItsStoredTareMakesTheOnePassTicket)
{
    EXPECT_EQ(items(screen->cxDBLookupComboBoxTruckID), QStringList{"T100"}) << "a truck without a vehicle type, and no trailer";
    weigh(51520);
    typeInto(screen->cxDBLookupComboBoxTruckID, "T100");
    EXPECT_EQ(screen->FieldTruckID->asString(), "T100");
    EXPECT_EQ(screen->FieldTare->asInteger(), 14020) << "the truck's stored tare";
    EXPECT_EQ(screen->cxDBTextEditTare->text(), "14020");
    EXPECT_EQ(screen->TotalTare, 14020);

    const int serial = onePass();
    ASSERT_GT(serial, 0) << answerer->texts().join(" | ").toStdString();
    EXPECT_EQ(ticketValue("gross", serial).toInt(), 51520);
    EXPECT_EQ(ticketValue("tare", serial).toInt(), 14020);
    EXPECT_EQ(ticketValue("net", serial).toInt(), 37500);
    EXPECT_EQ(ticketValue("manual_tare", serial).toInt(), 0) << "a stored tare is no manual tare";
    // The factors are those of the ticket's own unit.
    const QString unit = ticketValue("ticket_unit", serial).toString();
    ASSERT_FALSE(unit.isEmpty());
    EXPECT_DOUBLE_EQ(ticketValue("conversion_factor_1", serial).toDouble(),
                     db()->execSQLScalar("SELECT conversion_factor_1 FROM vndrel30_measurement_unit WHERE unit_id = :u", {unit}).toDouble())
        << unit.toStdString();
}

TEST_F(WeighingRoad, ACustomerWithoutUnitsLeavesTheTicketInTheSitesUnit)
{
    weigh(30000);
    const QString unit = screen->FieldTicketUnit->asString();
    ASSERT_FALSE(unit.isEmpty());
    typeInto(screen->cxDBLookupComboBoxCustomerID, "ACME");
    EXPECT_EQ(screen->FieldCustomerID->asString(), "ACME");
    EXPECT_EQ(screen->FieldTicketUnit->asString(), unit);
    EXPECT_FALSE(screen->FieldItemUom->asString().isEmpty());
}

// After each saved ticket the operator types the next customer at 60 ms a key: the name stays
// as typed and reaches the ticket.
TEST_F(WeighingRoad, ACustomerTypedRightAfterASavedTicketStaysAsTyped)
{
    weigh(36000);
    for (int load = 1; load <= 3; ++load) {
        SCOPED_TRACE(load);
        typeInto(screen->cxDBLookupComboBoxTruckID, "T100");
        QComboBox *customer = screen->cxDBLookupComboBoxCustomerID;
        focusOn(customer);
        for (const QChar key : QStringLiteral("ACME"))
            QTest::keyClick(QApplication::focusWidget(), key.toLatin1(), Qt::NoModifier, 60);
        EXPECT_EQ(customer->currentText(), "ACME");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(screen->FieldCustomerID->asString(), "ACME");
        const int serial = onePass();
        ASSERT_GT(serial, 0) << answerer->texts().join(" | ").toStdString();
        EXPECT_EQ(ticketValue("customer_id", serial).toString(), "ACME");
    }
}

TEST_F(WeighingRoad, TheTareButtonStoresTheScaleWeightNotTheZeroOfAnUntouchedEdit)
{
    weigh(15250);
    typeInto(screen->cxDBLookupComboBoxTruckID, "T100");
    focusOn(screen->cxDBLookupComboBoxTruckID);
    const qsizetype asked = answerer->texts().size();
    screen->cxButtonTare->click();
    EXPECT_EQ(count("SELECT tare FROM vndrel30_truck WHERE truck_id = 'T100'"), 15250);
    EXPECT_EQ(answerer->texts().size(), asked) << "no question for a tare of 1000 or more";

    // A truck the site has not entered yet: the edit is empty (no tare), the scale shows its weight.
    screen->ActionTicketNew->trigger();
    typeInto(screen->cxDBLookupComboBoxTruckID, "T200");
    EXPECT_EQ(screen->cxDBTextEditTare->text(), QString());
    focusOn(screen->cxDBLookupComboBoxTruckID);
    screen->cxButtonTare->click();
    EXPECT_EQ(count("SELECT tare FROM vndrel30_truck WHERE truck_id = 'T200'"), 15250);

    // Its next ticket takes that stored tare.
    screen->ActionTicketNew->trigger();
    typeInto(screen->cxDBLookupComboBoxTruckID, "T200");
    EXPECT_EQ(screen->FieldTruckID->asString(), "T200");
    EXPECT_EQ(screen->FieldTare->asInteger(), 15250);
    EXPECT_EQ(screen->cxDBTextEditTare->text(), "15250");
}

// A tare box shows no "0" for a tare nobody gave: a new ticket's boxes are empty, and one the
// operator empties holds no tare (no error, and the ticket is weighed without one), where
// typing a tare again makes it the ticket's.
TEST_F(WeighingRoad, AnEmptiedTareBoxHoldsNoTare)
{
    weigh(30000);
    screen->ActionTicketNew->trigger();
    for (const QLineEdit *box : {screen->cxDBTextEditTare, screen->cxDBTextEditTrailer1Tare, screen->cxDBTextEditTrailer2Tare})
        EXPECT_EQ(box->text(), QString()) << box->objectName().toStdString() << " of a new ticket";
    typeInto(screen->cxDBLookupComboBoxTruckID, "T100");
    EXPECT_EQ(screen->cxDBTextEditTare->text(), "14020");
    screen->ActionEnableTareEditing->setChecked(true);
    screen->dxLayoutItemTextEditTare->setEnabled(true);
    const qsizetype before = answerer->texts().size();
    focusOn(screen->cxDBTextEditTare);
    screen->cxDBTextEditTare->selectAll();
    QTest::keyClick(screen->cxDBTextEditTare, Qt::Key_Backspace);
    Typing::Tab();
    EXPECT_TRUE(screen->FieldTare->isNull());
    EXPECT_EQ(screen->cxDBTextEditTare->text(), QString());
    EXPECT_EQ(screen->TotalTare, 0);
    EXPECT_EQ(answerer->texts().mid(before), QStringList()) << "emptying is no error";

    Typing::TypeInto(screen.get(), screen->cxDBTextEditTare, QStringLiteral("13500"));
    EXPECT_EQ(screen->FieldTare->asInteger(), 13500);
    const int serial = onePass();
    ASSERT_GT(serial, 0) << answerer->texts().join(" | ").toStdString();
    EXPECT_EQ(ticketValue("tare", serial).toInt(), 13500);
    EXPECT_EQ(ticketValue("net", serial).toInt(), 16500);
    EXPECT_EQ(screen->cxDBTextEditTare->text(), QString()) << "the next ticket has no tare yet";
}

TEST_F(WeighingRoad, UseCurrentTareIsUntickedByASecondClick)
{
    QAction *useTare = screen->ActionAddInboundStoredTare;
    ASSERT_TRUE(useTare->isCheckable());
    useTare->trigger();
    EXPECT_TRUE(useTare->isChecked());
    useTare->trigger();
    EXPECT_FALSE(useTare->isChecked());

    // Ticked, the weigh-in takes the truck's stored tare; it clears itself afterwards.
    weigh(40000);
    typeInto(screen->cxDBLookupComboBoxTruckID, "T100");
    useTare->trigger();
    screen->ActionAddInboundTicket->trigger();
    const int serial = screen->LastSerialNumber;
    ASSERT_GT(serial, 0) << answerer->texts().join(" | ").toStdString();
    EXPECT_EQ(ticketValue("tare", serial).toInt(), 14020);
    EXPECT_FALSE(useTare->isChecked());
}

TEST_F(WeighingRoad, LastTicketFollowsEverySaveAndByNumberPrintsTheChosenTicket)
{
    EXPECT_FALSE(screen->ActionPrintLastTicket->isEnabled());
    weigh(36000);
    typeInto(screen->cxDBLookupComboBoxTruckID, "T100");
    const int serial = onePass();
    ASSERT_GT(serial, 0);
    EXPECT_TRUE(screen->ActionPrintLastTicket->isEnabled()) << "after a one-pass ticket";
    EXPECT_EQ(screen->LastTableName, "shipment_ticket");

    // "Last Ticket" prints it again; no printer is set up here, and the reprint says so without
    // speaking of a save.
    qsizetype told = answerer->texts().size();
    screen->ActionPrintLastTicket->trigger();
    ASSERT_GT(answerer->texts().size(), told);
    EXPECT_FALSE(answerer->texts().last().contains("saved")) << answerer->texts().last().toStdString();

    // By Number: the dialog asks for the serial number, typed at once and confirmed with Enter;
    // a number no ticket has is told plainly.
    ASSERT_FALSE(screen->ByNumberButtons.isEmpty());
    const auto answerWith = [](const QString &number) {
        QTimer::singleShot(100, [number] {
            auto *dialog = qobject_cast<TSerialNumber *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            QWidget *typedInto = dialog->focusWidget();
            if (typedInto != dialog->TextEditSerialNumber) {
                ADD_FAILURE() << "the serial number field has no focus";
                dialog->reject();
                return;
            }
            QTest::keyClicks(typedInto, number);
            QTest::keyClick(typedInto, Qt::Key_Return);
        });
    };
    told = answerer->texts().size();
    answerWith("999");
    screen->ByNumberButtons.first()->trigger();
    ASSERT_GT(answerer->texts().size(), told);
    EXPECT_EQ(answerer->texts().last(), "There is no Ticket with serial number 999 in shipment_ticket.");

    told = answerer->texts().size();
    answerWith(QString::number(serial));
    screen->ByNumberButtons.first()->trigger();
    ASSERT_GT(answerer->texts().size(), told) << "the ticket went to print-after-save";
    EXPECT_NE(answerer->texts().last(), QStringLiteral("There is no Ticket with serial number %1 in shipment_ticket.").arg(serial));
    EXPECT_FALSE(answerer->texts().last().contains("saved")) << answerer->texts().last().toStdString();
}

// The lists beside the ticket name their columns as people do, before and after the totals
// are counted again for a saved ticket.
TEST_F(WeighingRoad, TheListsShowCaptionsNotColumnNames)
{
    weigh(36000);
    typeInto(screen->cxDBLookupComboBoxTruckID, "T100");
    ASSERT_GT(onePass(), 0);
    QApplication::processEvents();
    EXPECT_EQ(shownCaptions(screen->cxGridTotalsByDateDBTableView1), QStringList({"Date", "Material ID", "Description", "Loads", "Quantity (ton)"}));
    ASSERT_GT(onePass(), 0);
    QApplication::processEvents();
    EXPECT_EQ(shownCaptions(screen->cxGridTotalsByDateDBTableView1), QStringList({"Date", "Material ID", "Description", "Loads", "Quantity (ton)"}))
        << "the second count keeps the captions";
    if (screen->IncompleteGrid) {
        const QStringList incomplete = shownCaptions(screen->IncompleteGrid->cxGridFrameQGridDBTableView1);
        EXPECT_TRUE(incomplete.contains("Serial Number")) << incomplete.join(',').toStdString();
        EXPECT_FALSE(incomplete.contains("ml_uuid"));
        for (const QString &caption : incomplete)
            EXPECT_FALSE(caption.contains('_')) << caption.toStdString();
    }
}

} // namespace
