// The navigation bar's Save, Cancel and Undo, and a record navigator's Post and Cancel, are there
// to press only while the open screen holds something to save or drop: greyed on a screen with nothing edited, live from New or the first
// key typed into a cell, and greyed again after the row is stored, dropped or left for another;
// a store the database refuses leaves them live with the row as typed.
#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTableView>
#include <functional>
#include <QToolButton>

#include "Database/DMDatabase.h"
#include "MasterData/Editors/Base/FrameEditor.h"
#include "MasterData/Editors/FrameEditorOrder.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Navigation/NavBar.h"
#include "Platform/Ui/Navigation/TileControl.h"
#include "ProgramOnANewSite.h"
#include "support/Operator/GridCell.h"
#include "support/Operator/ScreenPicture.h"

namespace {

class SideBarEditState : public testing::Test, public ProgramOnANewSite {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startProgram());
        settle();
    }
    void TearDown() override { stopProgram(); }

    // The bar's items of the screen's edit, as the user sees them: live or greyed.
    std::string shownState(std::initializer_list<Ui::NavBarItem *> items)
    {
        settle();
        QStringList states;
        for (Ui::NavBarItem *item : items) {
            QToolButton *button = navItemButton(item);
            states << QStringLiteral("%1 %2").arg(item->caption(), !button ? QStringLiteral("missing") : button->isEnabled() ? QStringLiteral("live") : QStringLiteral("greyed"));
        }
        return states.join(QStringLiteral(", ")).toStdString();
    }
    // The Post and Cancel of the editor's record navigator under its list.
    static std::string navigatorState(QWidget *page)
    {
        settle();
        auto *editor = qobject_cast<TFrameEditor *>(page);
        QStringList states;
        for (const char *name : {"ButtonPost", "ButtonCancel"}) {
            const QToolButton *button = editor ? editor->cxDBNavigatorFrameEditor->findChild<QToolButton *>(QLatin1String(name)) : nullptr;
            states << QStringLiteral("%1 %2").arg(QLatin1String(name).mid(6), !button ? QStringLiteral("missing") : button->isEnabled() ? QStringLiteral("live") : QStringLiteral("greyed"));
        }
        return states.join(QStringLiteral(", ")).toStdString();
    }
    std::string editItems() { return shownState({form->dxNavBar1ItemFileSave, form->dxNavBar1ItemFileCancel, form->dxNavBar1ItemUndo}); }
    static std::string all(const char *state) { return QStringLiteral("Save %1, Cancel %1, Undo %1").arg(QLatin1String(state)).toStdString(); }

    Data::Dataset *rowsOf(QWidget *page)
    {
        if (auto *editor = qobject_cast<TFrameEditor *>(page))
            return editor->GetDataSource() ? editor->GetDataSource()->dataSet() : nullptr;
        if (auto *orders = qobject_cast<TFrameEditorOrder *>(page))
            return orders->DataSource1->dataSet();
        return nullptr;
    }
    Ui::GridTableView *listOf(QWidget *page, const Data::Dataset *rows)
    {
        for (Ui::GridTableView *view : page->findChildren<Ui::GridTableView *>())
            if (view->dataSet() == rows && view->isVisible())
                return view;
        return nullptr;
    }
    QWidget *open(Ui::TileItem *tile)
    {
        tile->click();
        settle();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form, 5000));
        return tile->detail();
    }
    int customers(const QString &id) const
    {
        return DMDatabase->GetConnection()->execSQLScalar(QStringLiteral("SELECT COUNT(*) FROM vndrel30_customer WHERE customer_id = :id"), {id}).toInt();
    }
};

// Every record editor the bar serves: greyed as it opens, live after New, greyed after Cancel.
// The invoices are made from tickets, not typed: their editor makes no new row.
TEST_F(SideBarEditState, EachEditorOffersCancelAndUndoOnlyWhileARowIsEdited)
{
    const struct {
        Ui::TileItem *TFormMain::*tile;
        bool makesRows;
    } editors[] = {
        {&TFormMain::dxTileControl1ItemEditorCustomer, true},     {&TFormMain::dxTileControl1ItemEditorTruck, true},
        {&TFormMain::dxTileControl1ItemEditorMaterial, true},     {&TFormMain::dxTileControl1ItemEditorTickets, true},
        {&TFormMain::dxTileControl1ItemEditorTicketNumber, true}, {&TFormMain::dxTileControl1ItemInvoices, false},
    };
    for (const auto &editor : editors) {
        Ui::TileItem *tile = form->*editor.tile;
        SCOPED_TRACE(tile->text().toStdString());
        QWidget *page = open(tile);
        ASSERT_NE(qobject_cast<TFrameEditor *>(page), nullptr);
        Data::Dataset *rows = rowsOf(page);
        ASSERT_NE(rows, nullptr);
        EXPECT_EQ(editItems(), all("greyed")) << "nothing edited yet";
        if (editor.makesRows) {
            clickNavItem(form->dxNavBar1ItemFileNew);
            settle();
            EXPECT_EQ(rows->state(), Data::DatasetState::Insert);
            EXPECT_EQ(editItems(), all("live")) << "a new row to save or drop";
            clickNavItem(form->dxNavBar1ItemFileCancel);
            settle();
            EXPECT_EQ(rows->state(), Data::DatasetState::Browse);
            EXPECT_EQ(editItems(), all("greyed")) << "the new row dropped";
        }
        form->ActionHome->trigger();
        settle();
        ASSERT_EQ(form->dxTileControl1->activeDetailItem(), nullptr);
    }
}

// One editor through the whole road: a key typed into a cell, Save, a refused Save, Undo, and an
// edited row left for another.
TEST_F(SideBarEditState, TheItemsFollowTypingSavingARefusalUndoAndAMoveToAnotherRow)
{
    QWidget *page = open(form->dxTileControl1ItemEditorCustomer);
    Data::Dataset *rows = rowsOf(page);
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(navigatorState(page), "Post greyed, Cancel greyed") << "nothing edited";

    // A new customer typed and saved from the bar.
    clickNavItem(form->dxNavBar1ItemFileNew);
    settle();
    Ui::GridTableView *list = listOf(page, rows);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(TypeIntoCurrentCell(list, "customer_id", QStringLiteral("C1")), nullptr);
    EXPECT_EQ(editItems(), all("live"));
    EXPECT_EQ(navigatorState(page), "Post live, Cancel live");
    clickNavItem(form->dxNavBar1ItemFileSave);
    settle();
    EXPECT_EQ(customers(QStringLiteral("C1")), 1) << answers->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(editItems(), all("greyed")) << "stored: nothing left to save";
    EXPECT_EQ(navigatorState(page), "Post greyed, Cancel greyed") << "stored";

    // The same ID again: the database refuses it and the row stays to be mended or dropped.
    clickNavItem(form->dxNavBar1ItemFileNew);
    settle();
    ASSERT_NE(TypeIntoCurrentCell(list, "customer_id", QStringLiteral("C1")), nullptr);
    const qsizetype told = answers->texts().size();
    clickNavItem(form->dxNavBar1ItemFileSave);
    settle();
    EXPECT_GT(answers->texts().size(), told) << "the refusal is told";
    EXPECT_EQ(rows->state(), Data::DatasetState::Insert);
    EXPECT_EQ(editItems(), all("live")) << "refused: the row is still to save or drop";
    EXPECT_EQ(navigatorState(page), "Post live, Cancel live") << "refused";
    clickNavItem(form->dxNavBar1ItemUndo);
    settle();
    EXPECT_EQ(rows->state(), Data::DatasetState::Browse);
    EXPECT_EQ(customers(QStringLiteral("C1")), 1);
    EXPECT_EQ(editItems(), all("greyed")) << "undone";

    // A second customer, then the first one's name typed over and the row left for the other:
    // the move stores the edit and nothing is left to save.
    rows->append();
    rows->fieldByName(QStringLiteral("customer_id"))->setAsString(QStringLiteral("C2"));
    rows->post();
    settle();
    EXPECT_EQ(editItems(), all("greyed"));
    rows->first();
    settle();
    QLineEdit *typed = TypeIntoCurrentCell(list, "name", QStringLiteral("Gravel"));
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(editItems(), all("live")) << "a key typed into the row's cell";
    EXPECT_EQ(navigatorState(page), "Post live, Cancel live") << "a key typed into the row's cell";
    QTest::keyClick(typed, Qt::Key_Escape);
    settle();
    if (rows->isEditing())
        rows->cancel();
    settle();
    EXPECT_EQ(editItems(), all("greyed")) << "the typing dropped";
    EXPECT_EQ(navigatorState(page), "Post greyed, Cancel greyed") << "the typing dropped";
    typed = TypeIntoCurrentCell(list, "name", QStringLiteral("Gravel"));
    ASSERT_NE(typed, nullptr);
    QTest::keyClick(typed, Qt::Key_Down);
    settle();
    EXPECT_EQ(rows->state(), Data::DatasetState::Browse) << "the move to the next row stores the edit";
    EXPECT_EQ(editItems(), all("greyed")) << "moved to another row";
    EXPECT_EQ(navigatorState(page), "Post greyed, Cancel greyed") << "moved to another row";
}

// A value picked with the mouse alone in a rule's cell, the cell still open, the row not yet
// told: Save, Cancel and Undo are live at once, and the bar's Save stores the pick. A pick
// list's item, a day of the date's calendar.
TEST_F(SideBarEditState, AValuePickedWithTheMouseInACellIsThereToSaveAtOnce)
{
    QWidget *page = open(form->dxTileControl1ItemEditorPriceRule);
    Data::Dataset *rows = rowsOf(page);
    ASSERT_NE(rows, nullptr);
    rows->append();
    rows->fieldByName(QStringLiteral("rule_name"))->setAsString(QStringLiteral("GRAVEL"));
    rows->post();
    settle();
    Ui::GridTableView *list = listOf(page, rows);
    ASSERT_NE(list, nullptr);
    QTableView *table = list->table();
    auto stored = [&](const char *field) {
        return DMDatabase->GetConnection()
            ->execSQLScalar(QStringLiteral("SELECT %1 FROM vndrel30_price_rule WHERE rule_name = 'GRAVEL'").arg(QLatin1String(field)))
            .toString();
    };
    // The cell of the field clicked, then clicked twice to open it, as at the desk.
    auto openCell = [&](const char *field) -> QWidget * {
        Ui::GridColumn *column = list->findColumnByFieldName(QLatin1String(field));
        if (!column)
            return nullptr;
        const QModelIndex cell = table->model()->index(0, int(list->columns().indexOf(column)));
        table->scrollTo(cell);
        const QPoint centre = table->visualRect(cell).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, centre);
        QWidget *editor = nullptr;
        (void)QTest::qWaitFor([&] { return (editor = table->indexWidget(table->currentIndex())) && editor->isVisible(); }, 5000);
        return editor;
    };
    // A drop-down takes a click only once it has stood open longer than a double click lasts.
    auto clickInPopup = [](QAbstractItemView *items, const QModelIndex &item) {
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseMove(items->viewport(), items->visualRect(item).center());
        QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, items->visualRect(item).center());
    };
    const struct {
        const char *field;
        std::function<bool(QWidget *editor)> pick;
    } picks[] = {
        {"adjustment_type",
         [&](QWidget *editor) {
             auto *choices = qobject_cast<QComboBox *>(editor);
             if (!choices)
                 return false;
             // The arrow at the box's right end drops the list down.
             QTest::mouseClick(choices, Qt::LeftButton, {}, QPoint(choices->width() - 6, choices->height() / 2));
             if (!QTest::qWaitFor([&] { return choices->view()->isVisible(); }, 5000)) {
                 ADD_FAILURE() << "the list did not drop down";
                 return false;
             }
             const int other = choices->currentIndex() == 0 ? 1 : 0;
             clickInPopup(choices->view(), choices->view()->model()->index(other, 0));
             const bool picked = QTest::qWaitFor([&] { return !choices->view()->isVisible() && choices->currentIndex() == other; }, 5000);
             EXPECT_TRUE(picked) << "current " << choices->currentIndex() << " of " << choices->count() << " open " << choices->view()->isVisible();
             return picked;
         }},
        {"start_date",
         [&](QWidget *editor) {
             auto *date = qobject_cast<QDateTimeEdit *>(editor);
             if (!date)
                 return false;
             EXPECT_GE(date->width(), date->sizeHint().width()) << "the open cell shows " << date->text().toStdString() << " whole";
             const QDate before = date->date();
             // The arrow at the box's right end drops the calendar down.
             QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(date->width() - 6, date->height() / 2));
             QCalendarWidget *calendar = date->calendarWidget();
             if (!QTest::qWaitFor([&] { return calendar->isVisible(); }, 5000))
                 return false;
             auto *days = calendar->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
             if (!days)
                 return false;
             // A day of the month's third week that is not the one shown.
             const int row = 3, column = days->model()->index(row, 2).data().toInt() == before.day() ? 3 : 2;
             clickInPopup(days, days->model()->index(row, column));
             return QTest::qWaitFor([&] { return !calendar->isVisible() && date->date() != before; }, 5000);
         }},
    };
    for (const auto &p : picks) {
        SCOPED_TRACE(p.field);
        const QString before = stored(p.field);
        EXPECT_EQ(editItems(), all("greyed")) << "nothing edited";
        QWidget *editor = openCell(p.field);
        ASSERT_NE(editor, nullptr) << "the cell opens";
        ASSERT_TRUE(p.pick(editor)) << "a value picked with the mouse";
        EXPECT_EQ(rows->state(), Data::DatasetState::Browse) << "the cell has not handed its pick over";
        EXPECT_EQ(editItems(), all("live")) << "a value picked";
        EXPECT_EQ(navigatorState(page), "Post live, Cancel live") << "a value picked";
        KeepWindowPictures(form, QStringLiteral("price-rule-picked-") + QLatin1String(p.field));
        clickNavItem(form->dxNavBar1ItemFileSave);
        settle();
        EXPECT_NE(stored(p.field), before) << "the pick stored " << answers->texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(rows->state(), Data::DatasetState::Browse);
        EXPECT_EQ(editItems(), all("greyed")) << "stored: nothing left to save";
        table->setFocus();
        settle();
    }
}

// The order editor offers Save alone: live only while an order is edited.
TEST_F(SideBarEditState, TheOrderEditorsSaveIsLiveOnlyWhileAnOrderIsEdited)
{
    QWidget *page = open(form->dxTileControl1ItemEditorOrder);
    Data::Dataset *rows = rowsOf(page);
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(shownState({form->dxNavBar1ItemFileSave}), "Save greyed");
    clickNavItem(form->dxNavBar1ItemFileNew);
    settle();
    EXPECT_EQ(rows->state(), Data::DatasetState::Insert);
    EXPECT_EQ(shownState({form->dxNavBar1ItemFileSave}), "Save live");
    rows->cancel();
    EXPECT_EQ(shownState({form->dxNavBar1ItemFileSave}), "Save greyed");
}

// The weighing screen's Ticket group: nothing to save, drop or undo as it opens.
TEST_F(SideBarEditState, TheWeighingScreenOpensWithNothingToSaveCancelOrUndo)
{
    ASSERT_NE(openPrintTickets(1), nullptr);
    EXPECT_EQ(editItems(), all("greyed"));
}

} // namespace
