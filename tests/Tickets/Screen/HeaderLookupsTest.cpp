/*
 * Puts the focus on header fields of a weighing screen and checks what the inspector place,
 * dxLayoutItemVerticalGrid, then holds, whether its caption shows and whether ActionVGrid is
 * enabled. All tests but the last send bare focus events through enter() and leave(), so they need
 * no active window; the last shows the screen and clicks with the mouse. Inspectors are looked up
 * in screen->RecordGrids by name, and shown() gives the one in the place now.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>

#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"
#include "ScreenFixture.h"
#include "support/Display/WindowFit.h"

namespace {

class HeaderLookupsTest : public ScreenFixture {
protected:
    // sendEvent() delivers at once, so the handlers have run when this returns and the event can
    // live on the stack. The widget gets the event only: Qt's own focus does not move, and
    // hasFocus() would not tell of it.
    static void focus(QWidget *control, QEvent::Type type, Qt::FocusReason reason = Qt::TabFocusReason)
    {
        QFocusEvent event(type, reason);
        QApplication::sendEvent(control, &event);
    }
    static void enter(QWidget *control) { focus(control, QEvent::FocusIn); }
    static void leave(QWidget *control) { focus(control, QEvent::FocusOut); }
    // Null means that the place is empty, which the tests tell apart from an inspector that is
    // merely hidden.
    QWidget *shown() const { return screen->dxLayoutItemVerticalGrid->control(); }
};

TEST_F(HeaderLookupsTest, TheTruckFieldsShareOneInspectorThatIsBuiltOnce)
{
    makeScreen();
    EXPECT_FALSE(screen->dxLayoutItemVerticalGrid->isCaptionVisible());
    EXPECT_FALSE(screen->ActionVGrid->isEnabled());

    enter(screen->cxDBLookupComboBoxTruckID);
    auto *truck = qobject_cast<Ui::VerticalGrid *>(shown());
    ASSERT_NE(truck, nullptr);
    leave(screen->cxDBLookupComboBoxTruckID);
    EXPECT_EQ(shown(), truck) << "leaving keeps the inspector in view";
    enter(screen->cxDBTextEditTare);
    EXPECT_EQ(shown(), truck);
    enter(screen->cxDBLookupComboBoxVehicleType);
    EXPECT_EQ(shown(), truck);

    enter(screen->cxDBLookupComboBoxCustomerID);
    auto *customer = shown();
    EXPECT_NE(customer, truck);
    // The first inspector is hidden, not deleted, so the pointer still holds for the comparison
    // after the return to the truck.
    EXPECT_FALSE(truck->isVisible());
    enter(screen->cxDBLookupComboBoxTruckID);
    EXPECT_EQ(shown(), truck);
    // Five entries so far, four of them into truck fields, have made two inspectors: truck and
    // customer.
    EXPECT_EQ(screen->RecordGrids.size(), 2);

    enter(screen->cxDBTextEditTrailer1Tare);
    EXPECT_EQ(shown(), screen->RecordGrids.value("Trailer1"));
}

TEST_F(HeaderLookupsTest, FieldsWithoutInspectorRowsEmptyThePlaceAndSayWhy)
{
    makeScreen();
    // Material fills the place first, so the null after entering Zone shows that Zone emptied it.
    enter(screen->cxDBLookupComboBoxMaterialCode);
    ASSERT_NE(shown(), nullptr);
    leave(screen->cxDBLookupComboBoxMaterialCode);
    enter(screen->cxDBLookupComboBoxZoneID);
    EXPECT_EQ(shown(), nullptr);
    EXPECT_TRUE(screen->dxLayoutItemVerticalGrid->isCaptionVisible());
    EXPECT_EQ(screen->dxLayoutItemVerticalGrid->caption(), "An Inspector is not available for the current table.");
    leave(screen->cxDBLookupComboBoxZoneID);
    EXPECT_FALSE(screen->dxLayoutItemVerticalGrid->isCaptionVisible());
    enter(screen->cxDBLookupComboBoxPlacedAt);
    EXPECT_EQ(shown(), screen->RecordGrids.value("PlacedAt"));

    // Carrier/owner after the truck: emptied, and Ctrl+Alt+I stays off.
    enter(screen->cxDBLookupComboBoxTruckID);
    leave(screen->cxDBLookupComboBoxTruckID);
    enter(screen->cxDBLookupComboBoxOwner);
    // Leaving the truck field keeps its inspector in view, so it is the entry into Owner that
    // takes it away.
    EXPECT_EQ(shown(), nullptr);
    EXPECT_FALSE(screen->ActionVGrid->isEnabled());
    EXPECT_EQ(screen->InspectorAction, nullptr);
}

TEST_F(HeaderLookupsTest, OpeningADropDownIsNotLeavingTheField)
{
    makeScreen();
    QAction opened;
    int runs = 0;
    QObject::connect(&opened, &QAction::triggered, [&] { ++runs; });
    enter(screen->cxDBLookupComboBoxCustomerID);
    // A local action stands in for the field's own, so that each run can be counted without
    // opening a window.
    screen->InspectorAction = &opened;
    screen->ActionVGrid->setEnabled(true);
    // Qt gives this reason when a popup takes the focus. The field must keep its InspectorAction
    // then, so the trigger below still runs it.
    focus(screen->cxDBLookupComboBoxCustomerID, QEvent::FocusOut, Qt::PopupFocusReason);
    screen->ActionVGrid->trigger();
    EXPECT_EQ(runs, 1);
    leave(screen->cxDBLookupComboBoxCustomerID);
    screen->ActionVGrid->trigger();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(screen->InspectorAction, nullptr);
}

// The captions take the room they need on one line where the values keep three fifths, and
// follow the inspector's width.
TEST_F(HeaderLookupsTest, AnInspectorsCaptionsTakeTheRoomTheyNeed)
{
    makeScreen();
    enter(screen->cxDBLookupComboBoxTruckID);
    auto *truck = screen->RecordGrids.value("Truck");
    // Without a parent the inspector is a window of its own, and resize() sets its width with no
    // layout overruling it. setParent() also hides a widget, hence the show().
    truck->setParent(nullptr);
    truck->show();
    // At 200 pixels a caption's words that never break ("Registered Gross") take more than
    // three fifths; the values keep the rest.
    const struct {
        int width;
        // The limit in pixels, by integer division: 301 gives 180 and 600 gives 360. For 200 it is
        // 160, where three fifths would be only 120.
        int widestCaptions;
    } cases[] = {{301, 301 * 3 / 5}, {600, 600 * 3 / 5}, {200, 200 - 40}};
    for (const auto &[width, widestCaptions] : cases) {
        truck->resize(width, 200);
        QApplication::processEvents();
        EXPECT_LE(truck->rowHeaderWidth(), widestCaptions) << width;
        const QStringList faults = WindowFitFaults(truck, QRect(0, 0, 1024, 600)).filter(QStringLiteral("broken"));
        EXPECT_TRUE(faults.isEmpty()) << width << ": " << faults.join('\n').toStdString();
    }
}

// A click into each field of a screen in view, as the operator gives it: each takes the focus
// once and shows what its inspector place shows, and the Zone field (no inspector rows) returns.
TEST_F(HeaderLookupsTest, AClickIntoAFieldOfAShownScreenTakesTheFocusOnce)
{
    makeScreen();
    screen->resize(1366, 740);
    screen->show();
    screen->activateWindow();
    // A click gives a widget the keyboard focus only in the active window, so hasFocus() below
    // depends on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    int rebuilds = 0;
    QObject::connect(screen->dxLayoutControlFrameLayout, &Ui::LayoutControl::layoutChanged, [&] { ++rebuilds; });
    const auto click = [&](QComboBox *field) {
        ASSERT_TRUE(field->isVisible()) << field->objectName().toStdString();
        // In an editable combo box the line edit lies over the text and takes the click; its focus
        // proxy is the combo box, so field->hasFocus() holds in both cases.
        QWidget *target = field->lineEdit() ? static_cast<QWidget *>(field->lineEdit()) : field;
        // Counted anew for each click, so that an earlier field's layout changes do not use up
        // this one's limit of two.
        rebuilds = 0;
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(4, target->height() / 2));
        QApplication::processEvents();
        EXPECT_TRUE(field->hasFocus()) << field->objectName().toStdString();
        EXPECT_LE(rebuilds, 2) << field->objectName().toStdString() << ": the inspector place is laid out once";
    };

    click(screen->cxDBLookupComboBoxTruckID);
    EXPECT_EQ(shown(), screen->RecordGrids.value("Truck"));
    click(screen->cxDBLookupComboBoxZoneID);
    EXPECT_EQ(shown(), nullptr);
    EXPECT_TRUE(screen->dxLayoutItemVerticalGrid->isCaptionVisible());
    // Unlike Owner, Zone has an action to run although it has no inspector rows.
    EXPECT_TRUE(screen->ActionVGrid->isEnabled()) << "Ctrl+Alt+I opens the zones";
    click(screen->cxDBLookupComboBoxCustomerID);
    EXPECT_EQ(shown(), screen->RecordGrids.value("Customer"));
    EXPECT_FALSE(screen->dxLayoutItemVerticalGrid->isCaptionVisible());
    click(screen->cxDBLookupComboBoxZoneID);
    EXPECT_TRUE(screen->dxLayoutItemVerticalGrid->isCaptionVisible());
    click(screen->cxDBLookupComboBoxMaterialCode);
    EXPECT_EQ(shown(), screen->RecordGrids.value("Material"));
}

} // namespace
