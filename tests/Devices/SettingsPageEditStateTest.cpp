// The Save and Refresh of the scale and device pages, and the Save and Cancel beside their
// conditions, are there to press only while a setting is edited: greyed as the page opens, live
// from the first key typed or the first value picked with the mouse in a condition's cell, and
// greyed again once the edit is stored or dropped.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

#include "Devices/Readers/DMPort.h"
#include "Devices/Readers/DMPortSettings.h"
#include "Devices/Scale/DMScale.h"
#include "Devices/Scale/DMScaleSettings.h"
#include "Devices/Screens/FrameSettingsDevice.h"
#include "Devices/Screens/FrameSettingsScale.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "PortDeviceFixture.h"
#include "support/Operator/Dialogs.h"
#include "support/Operator/GridCell.h"
#include "support/WaitFor.h"
#include "support/Operator/ScreenPicture.h"

namespace {

// Live or greyed, as the user sees the buttons of the page with these captions.
std::string shown(const QWidget *page, std::initializer_list<const char *> captions)
{
    QApplication::processEvents();
    QStringList states;
    for (const char *caption : captions)
        for (const QToolButton *button : page->findChildren<QToolButton *>())
            if (button->text() == QLatin1String(caption) && button->isVisible())
                states << QStringLiteral("%1 %2").arg(QLatin1String(caption), button->isEnabled() ? QStringLiteral("live") : QStringLiteral("greyed"));
    return states.join(QStringLiteral(", ")).toStdString();
}

// The tab that holds the widget chosen, as the user opens it.
void openTabOf(QWidget *widget)
{
    for (QWidget *up = widget; up; up = up->parentWidget())
        if (auto *tabs = qobject_cast<QTabWidget *>(up->parentWidget() ? up->parentWidget()->parentWidget() : nullptr))
            tabs->setCurrentWidget(up);
    QApplication::processEvents();
}

// The drop-down list open in one of the list's cells; null when none is open.
QComboBox *openList(const QTableView *list)
{
    for (QComboBox *choices : list->viewport()->findChildren<QComboBox *>())
        if (choices->isVisible())
            return choices;
    return nullptr;
}

// The cell clicked open and another item of its drop-down list clicked with the mouse alone.
bool pickWithTheMouse(QTableView *list, const QModelIndex &cell)
{
    list->scrollTo(cell);
    const QPoint centre = list->visualRect(cell).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
    QComboBox *choices = nullptr;
    if (!WaitFor([&] { return (choices = openList(list)); }, 5000)) {
        ADD_FAILURE() << "no list opened in the cell";
        return false;
    }
    QTest::mouseClick(choices, Qt::LeftButton);
    QAbstractItemView *items = choices->view();
    if (!WaitFor([&] { return items->isVisible(); }, 5000)) {
        ADD_FAILURE() << "the list did not drop down";
        return false;
    }
    const int other = choices->currentIndex() == 0 ? 1 : 0;
    const QModelIndex item = items->model()->index(other, 0);
    // The list takes a click only once it has stood open longer than a double click lasts, as a
    // hand comes down on an item after the list drops.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseMove(items->viewport(), items->visualRect(item).center());
    QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, items->visualRect(item).center());
    const bool picked = WaitFor([&] { return !items->isVisible() && choices->currentIndex() == other; }, 5000);
    EXPECT_TRUE(picked) << "shown " << items->isVisible() << " current " << choices->currentIndex() << " of " << choices->count();
    return picked;
}

// The page shown as a window of its own and active, as the settings window holds it.
bool showActive(QWidget &page)
{
    page.resize(1366, 740);
    page.show();
    QApplication::setActiveWindow(&page);
    return QTest::qWaitForWindowActive(&page);
}

class SettingsPageEditState : public PortDeviceFixture {};

// A setting typed key by key on each page: live from the first key; Refresh drops it, and the
// field shows the stored value again; typed again, it stays to save until Save stores it, the
// focus still in its box.
TEST_F(SettingsPageEditState, SaveAndRefreshAreLiveOnlyWhileASettingIsTyped)
{
    DialogAnswerer answerer;
    {
        SCOPED_TRACE("the scale page");
        TFrameSettingsScale page;
        ASSERT_TRUE(showActive(page));
        Data::Dataset *scales = page.Settings()->QueryScaleGeneral;
        const QString stored = page.cardDescription->text();
        EXPECT_EQ(shown(&page, {"Save", "Refresh"}), "Save greyed, Refresh greyed") << "nothing edited";
        EXPECT_FALSE(page.ScaleSave->isEnabled());
        page.cardDescription->setFocus();
        QTest::keyClicks(page.cardDescription, QStringLiteral(" north"));
        EXPECT_EQ(shown(&page, {"Save", "Refresh"}), "Save live, Refresh live") << "a description typed";
        KeepWindowPictures(&page, QStringLiteral("scale-page-refresh-live"));
        EXPECT_TRUE(page.ScaleSave->isEnabled());
        QTest::mouseClick(page.findChild<QToolButton *>(QStringLiteral("cxDBNavigator1Refresh")), Qt::LeftButton);
        EXPECT_EQ(scales->state(), Data::DatasetState::Browse);
        EXPECT_EQ(page.cardDescription->text(), stored) << "the stored description shows again";
        EXPECT_EQ(shown(&page, {"Save", "Refresh"}), "Save greyed, Refresh greyed") << "the typing dropped";
        page.cardDescription->setFocus();
        page.cardDescription->selectAll();
        QTest::keyClicks(page.cardDescription, QStringLiteral("North scale"));
        QTest::keyClick(page.cardDescription, Qt::Key_Tab);
        EXPECT_EQ(shown(&page, {"Save", "Refresh"}), "Save live, Refresh live") << "the description is kept for Save";
        ASSERT_TRUE(page.ScaleSave->isEnabled());
        QTest::mouseClick(page.findChild<QToolButton *>(QStringLiteral("cxDBNavigator1Post")), Qt::LeftButton);
        EXPECT_EQ(scalar(dataFolder + QStringLiteral("/scale-settings.sqlite"),
                         QStringLiteral("SELECT count(*) FROM scale_general WHERE description = 'North scale'")),
                  1);
        EXPECT_EQ(shown(&page, {"Save", "Refresh"}), "Save greyed, Refresh greyed") << "stored";
        EXPECT_FALSE(page.ScaleSave->isEnabled());
    }
    {
        SCOPED_TRACE("the device page");
        TFrameSettingsDevice page;
        ASSERT_TRUE(showActive(page));
        auto *description = page.findChild<QLineEdit *>(QStringLiteral("cxGridDeviceDBCardView1Description"));
        ASSERT_NE(description, nullptr);
        EXPECT_EQ(shown(&page, {"Save", "Refresh"}), "Save greyed, Refresh greyed") << "nothing edited";
        KeepWindowPictures(&page, QStringLiteral("device-page-nothing-edited"));
        description->setFocus();
        description->selectAll();
        QTest::keyClicks(description, QStringLiteral("Gate reader"));
        EXPECT_EQ(shown(&page, {"Save", "Refresh"}), "Save live, Refresh live") << "a description typed";
        QTest::mouseClick(page.findChild<QToolButton *>(QStringLiteral("cxDBNavigator1Refresh")), Qt::LeftButton);
        EXPECT_EQ(description->text(), QStringLiteral("Device1")) << "the stored description shows again";
        EXPECT_EQ(shown(&page, {"Save", "Refresh"}), "Save greyed, Refresh greyed") << "the typing dropped";
        description->setFocus();
        description->selectAll();
        QTest::keyClicks(description, QStringLiteral("Gate reader"));
        QTest::mouseClick(page.findChild<QToolButton *>(QStringLiteral("cxDBNavigator1Post")), Qt::LeftButton);
        EXPECT_EQ(scalar(portSettingsFile(), QStringLiteral("SELECT count(*) FROM general WHERE description = 'Gate reader'")), 1)
            << answerer.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(shown(&page, {"Save", "Refresh"}), "Save greyed, Refresh greyed") << "stored";
    }
}

// A condition's type picked with the mouse alone, the cell still open: the conditions' Save and
// Cancel and the page's Save and Refresh are live at once; Cancel drops the pick, the
// conditions' Save stores it.
TEST_F(SettingsPageEditState, ATypePickedWithTheMouseInAConditionsCellIsThereToSave)
{
    DialogAnswerer answerer;
    TFrameSettingsDevice page;
    ASSERT_TRUE(showActive(page));
    addCondition(page.GetModule(), QStringLiteral("Stable"), QStringLiteral("ST"));
    Data::Dataset *conditions = page.GetModule()->GetSettings()->QueryCondition;
    const QString before = conditions->fieldByName(QStringLiteral("severity"))->asString();
    QTableView *list = page.cxGridStatusConditions;
    openTabOf(list);
    ASSERT_TRUE(list->isVisible());
    QWidget *conditionsTab = list->parentWidget();
    EXPECT_EQ(shown(conditionsTab, {"Save", "Cancel"}), "Save greyed, Cancel greyed") << "nothing edited";
    ASSERT_TRUE(pickWithTheMouse(list, list->model()->index(0, 4)));
    EXPECT_EQ(conditions->state(), Data::DatasetState::Browse) << "the cell has not handed its pick over";
    EXPECT_EQ(shown(conditionsTab, {"Save", "Cancel"}), "Save live, Cancel live") << "a type picked";
    EXPECT_EQ(shown(&page, {"Refresh"}), "Refresh live") << "a type picked";
    KeepWindowPictures(&page, QStringLiteral("device-conditions-type-picked"));
    auto button = [&](const char *caption) {
        for (QToolButton *found : conditionsTab->findChildren<QToolButton *>())
            if (found->text() == QLatin1String(caption))
                return found;
        return static_cast<QToolButton *>(nullptr);
    };
    ASSERT_NE(button("Cancel"), nullptr);
    // Cancel drops the pick: the cell closes on the stored type.
    QTest::mouseClick(button("Cancel"), Qt::LeftButton);
    EXPECT_TRUE(WaitFor([&] { return !openList(list); }, 5000)) << "the cell closed";
    EXPECT_EQ(list->model()->index(0, 4).data(Qt::EditRole).toString(), before);
    EXPECT_EQ(shown(conditionsTab, {"Save", "Cancel"}), "Save greyed, Cancel greyed") << "the pick dropped";
    // Picked again and saved.
    ASSERT_TRUE(pickWithTheMouse(list, list->model()->index(0, 4)));
    EXPECT_EQ(shown(conditionsTab, {"Save", "Cancel"}), "Save live, Cancel live") << "a type picked again";
    QTest::mouseClick(button("Save"), Qt::LeftButton);
    EXPECT_TRUE(WaitFor([&] { return conditions->state() == Data::DatasetState::Browse; }, 5000));
    EXPECT_NE(scalar(portSettingsFile(), QStringLiteral("SELECT severity FROM condition WHERE description = 'Stable'")), before.toInt())
        << answerer.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(shown(conditionsTab, {"Save", "Cancel"}), "Save greyed, Cancel greyed") << "stored";
}

} // namespace
