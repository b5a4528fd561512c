// An edit left on a record editor is asked about while the editor still shows, before the start
// screen's navigation bar and title come back, whichever way the editor is left: Cancel stays with
// the row as typed, No leaves without it, Yes stores it, and a store that fails keeps the editor
// open with the edit, its error told (on closing the program too).
#include <QSqlQuery>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <functional>

#include "Database/DMDatabase.h"
#include "MasterData/Editors/Base/FrameEditor.h"
#include "MasterData/Editors/FrameEditorOrder.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"
#include "Agri/Screens/FrameTicketAgri.h"
#include "Tickets/Screen/Frame/FrameTicket.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Platform/Ui/Navigation/TileControl.h"
#include "ProgramOnANewSite.h"
#include "support/TestEnvironment.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Navigation/NavBar.h"
#include "support/Operator/Alerts.h"
#include "support/Operator/GridCell.h"

namespace {

class LeavingAnEdit : public testing::Test, public ProgramOnANewSite {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startProgram());
        watchQuestions();
    }
    void watchQuestions()
    {
        settle();
        // At each question: whether the editor was still the page shown, under its own title.
        answers->setBeforeAnswer([this] {
            const Ui::TileItem *open = form->dxTileControl1->activeDetailItem();
            asked << QStringLiteral("%1 | %2").arg(open ? open->text() : QStringLiteral("home"), form->windowTitle());
        });
    }
    void TearDown() override { stopProgram(); }

    Data::Dataset *openWithAnEdit(Ui::TileItem *tile)
    {
        tile->click();
        settle();
        Data::Dataset *edited = nullptr;
        if (auto *editor = qobject_cast<TFrameEditor *>(tile->detail()))
            edited = editor->GetDataSource() ? editor->GetDataSource()->dataSet() : nullptr;
        else if (auto *orders = qobject_cast<TFrameEditorOrder *>(tile->detail()))
            edited = orders->DataSource1->dataSet();
        EXPECT_NE(edited, nullptr) << tile->text().toStdString();
        if (edited)
            edited->append();
        return edited;
    }
    // The editor's list clicked New on the navigation bar, and the key typed into the new row's
    // cell key by key, the cell left open as a user leaves it: the dataset typed into.
    Data::Dataset *openAndTypeANewRow(Ui::TileItem *tile, const char *field, const QString &typed)
    {
        tile->click();
        settle();
        // The user works in the window: its clicks move the focus as at the desk (the last
        // question's box took the activation with it).
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form, 5000));
        QWidget *page = tile->detail();
        Data::Dataset *edited = nullptr;
        if (auto *editor = qobject_cast<TFrameEditor *>(page))
            edited = editor->GetDataSource() ? editor->GetDataSource()->dataSet() : nullptr;
        else if (auto *orders = qobject_cast<TFrameEditorOrder *>(page))
            edited = orders->DataSource1->dataSet();
        EXPECT_NE(edited, nullptr) << tile->text().toStdString();
        if (!edited)
            return nullptr;
        clickNavItem(form->dxNavBar1ItemFileNew);
        settle();
        EXPECT_EQ(edited->state(), Data::DatasetState::Insert) << "New";
        // The order editor's lists are read only: its rows are typed in the inspector beside them.
        if (auto *orders = qobject_cast<TFrameEditorOrder *>(page))
            return typeIntoInspector(orders->ShownInspector, edited, field, typed) ? edited : nullptr;
        Ui::GridTableView *list = nullptr;
        for (Ui::GridTableView *view : page->findChildren<Ui::GridTableView *>())
            if (view->dataSet() == edited && view->isVisible())
                list = view;
        EXPECT_NE(list, nullptr) << "the list of the new row";
        if (!list || !TypeIntoCurrentCell(list, field, typed))
            return nullptr;
        settle();
        return edited;
    }
    // The inspector's value cell of the field, beside its caption, clicked open and typed into
    // key by key; the cell left open.
    static bool typeIntoInspector(QAbstractItemView *inspector, Data::Dataset *edited, const char *field, const QString &typed)
    {
        EXPECT_NE(inspector, nullptr);
        Data::Field *bound = edited->findField(QLatin1String(field));
        EXPECT_NE(bound, nullptr) << field;
        if (!inspector || !bound)
            return false;
        QAbstractItemModel *model = inspector->model();
        QModelIndex value;
        QStringList captions;
        std::function<void(const QModelIndex &)> look = [&](const QModelIndex &parent) {
            for (int row = 0; row < model->rowCount(parent) && !value.isValid(); ++row) {
                const QModelIndex caption = model->index(row, 0, parent);
                captions << caption.data().toString();
                if (caption.data().toString().remove(QLatin1Char(':')).trimmed() == bound->displayLabel())
                    value = model->index(row, 1, parent);
                else
                    look(caption);
            }
        };
        look(QModelIndex());
        EXPECT_TRUE(value.isValid()) << "the inspector's row of " << bound->displayLabel().toStdString() << " among "
                                     << captions.join(QStringLiteral(", ")).toStdString();
        if (!value.isValid())
            return false;
        QLineEdit *line = OpenCellForTyping(inspector, value);
        EXPECT_NE(line, nullptr) << "the inspector's cell opens for typing";
        if (!line)
            return false;
        line->selectAll();
        QTest::keyClicks(line, typed);
        settle();
        return true;
    }
    // The record editor of the tile with its inspector shown: switched on where it was off, the
    // editor opened again, as its inspector's rows come with the opening.
    TFrameEditor *openWithTheInspectorShown(Ui::TileItem *tile)
    {
        tile->click();
        settle();
        auto *editor = qobject_cast<TFrameEditor *>(tile->detail());
        if (editor && !editor->cxDBVerticalGridFrameEditor->isVisible()) {
            editor->ActionLayoutVisibleInspector->trigger();
            form->ActionHome->trigger();
            settle();
            tile->click();
            settle();
            editor = qobject_cast<TFrameEditor *>(tile->detail());
        }
        EXPECT_NE(editor, nullptr) << tile->text().toStdString();
        return editor;
    }
    int customers(const QString &id) const
    {
        return DMDatabase->GetConnection()->execSQLScalar(QStringLiteral("SELECT COUNT(*) FROM vndrel30_customer WHERE customer_id = :id"), {id}).toInt();
    }

    QStringList asked;
};

// The same program on a PostgreSQL server: the server's refusal of a store asked for on leaving.
class LeavingAnEditOnPostgreSQL : public LeavingAnEdit {
protected:
    void SetUp() override
    {
        VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
        ASSERT_NO_FATAL_FAILURE(startProgram(ScratchDatabase::Engine::PostgreSQL));
        watchQuestions();
    }
};

const QString DropTheTicket =
    QStringLiteral("This ticket has not been weighed, and a ticket is kept only once it is weighed. Leave it, and lose what was typed?");

TEST_F(LeavingAnEdit, TheQuestionComesWhileTheEditorShowsAndNoLeavesWithoutTheEdit)
{
    for (Ui::TileItem *tile : {form->dxTileControl1ItemEditorCustomer, form->dxTileControl1ItemEditorOrder}) {
        SCOPED_TRACE(tile->text().toStdString());
        asked.clear();
        Data::Dataset *edited = openWithAnEdit(tile);
        ASSERT_NE(edited, nullptr);
        const QString title = form->windowTitle();
        answers->setButton(Ui::mbNo);
        const qsizetype before = answers->texts().size();
        form->ActionHome->trigger();
        settle();
        EXPECT_EQ(answers->texts().mid(before), QStringList{QStringLiteral("Save changes?")});
        EXPECT_EQ(asked, QStringList{tile->text() + QStringLiteral(" | ") + title}) << "asked after the start screen came back";
        EXPECT_EQ(form->dxTileControl1->activeDetailItem(), nullptr) << "No leaves";
        EXPECT_EQ(tile->detail(), nullptr);
    }
}

TEST_F(LeavingAnEdit, YesStoresTheEditAndAStoreThatFailsKeepsTheEditorOpen)
{
    Ui::TileItem *tile = form->dxTileControl1ItemEditorCustomer;
    Data::Dataset *edited = openWithAnEdit(tile);
    ASSERT_NE(edited, nullptr);
    edited->fieldByName(QStringLiteral("customer_id"))->setAsString(QStringLiteral("C100"));
    edited->fieldByName(QStringLiteral("name"))->setAsString(QStringLiteral("Gravel Works"));
    answers->setButton(Ui::mbYes);
    form->ActionHome->trigger();
    settle();
    EXPECT_EQ(customers(QStringLiteral("C100")), 1) << "Yes stores";
    EXPECT_EQ(form->dxTileControl1->activeDetailItem(), nullptr);

    // The same ID again: the store is refused, the editor stays with what was typed.
    edited = openWithAnEdit(tile);
    ASSERT_NE(edited, nullptr);
    edited->fieldByName(QStringLiteral("customer_id"))->setAsString(QStringLiteral("C100"));
    const qsizetype before = answers->texts().size();
    form->ActionHome->trigger();
    settle();
    const QStringList told = answers->texts().mid(before);
    ASSERT_EQ(told.size(), 2) << told.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(told.first(), QStringLiteral("Save changes?"));
    EXPECT_EQ(told.last(), QStringLiteral("The record was not saved: another record already has Customer ID \"C100\"."));
    EXPECT_EQ(form->dxTileControl1->activeDetailItem(), tile) << "the editor stays open: " << told.last().toStdString();
    EXPECT_EQ(edited->state(), Data::DatasetState::Insert);
    EXPECT_EQ(edited->fieldByName(QStringLiteral("customer_id"))->asString(), QStringLiteral("C100"));
    EXPECT_EQ(customers(QStringLiteral("C100")), 1);
    // Told once, in the box: the connection's corner note does not tell the refusal again, and
    // the engine's own words ("UNIQUE constraint failed: ...") go to the log only.
    const QStringList alerts = ShownAlertTexts();
    EXPECT_FALSE(alerts.contains(QStringLiteral("Error: ") + told.last())) << alerts.join(QStringLiteral(" | ")).toStdString();
    for (const QString &alert : alerts)
        EXPECT_FALSE(alert.contains(QLatin1String("constraint"), Qt::CaseInsensitive) || alert.contains(QLatin1String("vndrel30_")))
            << alert.toStdString();

    // Closing the program the same way: the edit is asked about after "exit?", and the refused
    // store keeps the program open on the editor.
    answers->setBeforeAnswer({});
    const qsizetype beforeClose = answers->texts().size();
    form->close();
    settle();
    const QStringList toldAtClose = answers->texts().mid(beforeClose);
    ASSERT_EQ(toldAtClose.size(), 3) << toldAtClose.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(toldAtClose.mid(0, 2), (QStringList{QStringLiteral("Are you sure you want to exit?"), QStringLiteral("Save changes?")}));
    EXPECT_TRUE(form->isVisible()) << "the program closed with the edit unsaved";
    EXPECT_EQ(form->dxTileControl1->activeDetailItem(), tile);
    EXPECT_EQ(edited->state(), Data::DatasetState::Insert);
    edited->cancel();
    form->ActionHome->trigger();
    settle();
    EXPECT_EQ(form->dxTileControl1->activeDetailItem(), nullptr);
}

// The editors with unsaved work, each left every way but closing: Cancel stays on the editor
// with the row as typed, No then leaves the same way without it.
TEST_F(LeavingAnEdit, EveryWayOfLeavingAsksWhileTheEditorShowsCancelStaysAndNoLeaves)
{
    const struct {
        Ui::TileItem *TFormMain::*tile;
        const char *field;
        const char *table;
    } editors[] = {
        {&TFormMain::dxTileControl1ItemEditorCustomer, "customer_id", "vndrel30_customer"},
        {&TFormMain::dxTileControl1ItemEditorTruck, "truck_id", "vndrel30_truck"},
        {&TFormMain::dxTileControl1ItemEditorMaterial, "material_code", "vndrel30_material"},
        {&TFormMain::dxTileControl1ItemEditorOrder, "customer_id", "vndrel30_customer"},
    };
    const struct {
        const char *name;
        std::function<void()> leave;
        // What shows once the editor is left.
        std::function<bool()> left;
    } ways[] = {
        {"Home", [this] { clickNavItem(form->dxNavBar1ItemHome); }, [this] { return !form->dxTileControl1->activeDetailItem(); }},
        {"Settings", [this] { clickNavItem(form->dxNavBar1ItemFileSettings); },
         [this] { return form->dxTileControl1->activeDetailItem() == form->dxTileControl1ItemSettings; }},
        {"the back arrow", [this] { QTest::mouseClick(form->dxTileControl1->findChild<QToolButton *>(QStringLiteral("BackButton")), Qt::LeftButton); },
         [this] { return !form->dxTileControl1->activeDetailItem(); }},
    };
    int number = 0;
    for (const auto &entry : editors) {
        for (const auto &way : ways) {
            Ui::TileItem *tile = form->*entry.tile;
            const QString typed = QStringLiteral("K%1").arg(++number);
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(tile->text(), QLatin1String(way.name)).toStdString());
            Data::Dataset *edited = openAndTypeANewRow(tile, entry.field, typed);
            ASSERT_NE(edited, nullptr);
            const QString title = form->windowTitle();
            asked.clear();
            answers->setButton(Ui::mbCancel);
            qsizetype before = answers->texts().size();
            way.leave();
            settle();
            EXPECT_EQ(answers->texts().mid(before), QStringList{QStringLiteral("Save changes?")});
            EXPECT_EQ(asked, QStringList{tile->text() + QStringLiteral(" | ") + title}) << "asked after the editor went";
            EXPECT_EQ(form->dxTileControl1->activeDetailItem(), tile) << "Cancel stays";
            EXPECT_EQ(form->windowTitle(), title);
            EXPECT_EQ(edited->state(), Data::DatasetState::Insert) << "the row stays new";
            EXPECT_EQ(edited->fieldByName(QLatin1String(entry.field))->asString(), typed) << "the row as typed";

            answers->setButton(Ui::mbNo);
            before = answers->texts().size();
            way.leave();
            settle();
            EXPECT_EQ(answers->texts().mid(before), QStringList{QStringLiteral("Save changes?")}) << "asked once, not again as the editor goes";
            EXPECT_TRUE(way.left()) << "No leaves";
            EXPECT_EQ(tile->detail(), nullptr);
            const int stored = DMDatabase->GetConnection()
                                   ->execSQLScalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :id").arg(QLatin1String(entry.table), QLatin1String(entry.field)), {typed})
                                   .toInt();
            EXPECT_EQ(stored, 0) << "No stores nothing";
            if (form->dxTileControl1->activeDetailItem()) {
                form->ActionHome->trigger();
                settle();
            }
        }
    }
}

// A value typed over a stored row's cell and not yet left is part of the edit: it is asked about
// while the editor shows (never found by the row after the start screen came back), Cancel keeps
// it, No drops it.
TEST_F(LeavingAnEdit, AValueStillInItsCellIsAskedAboutWhileTheEditorShows)
{
    DMDatabase->GetConnection()->execSQL(
        QStringLiteral("INSERT INTO vndrel30_customer (customer_id, name, company_id) VALUES ('C5', 'Gravel Works', 1)"));
    for (Ui::TileItem *tile : {form->dxTileControl1ItemEditorCustomer, form->dxTileControl1ItemEditorOrder}) {
        SCOPED_TRACE(tile->text().toStdString());
        tile->click();
        settle();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form, 5000));
        Data::Dataset *edited = nullptr;
        if (auto *orders = qobject_cast<TFrameEditorOrder *>(tile->detail())) {
            edited = orders->DataSource1->dataSet();
            ASSERT_NE(edited, nullptr);
            ASSERT_TRUE(typeIntoInspector(orders->ShownInspector, edited, "name", QStringLiteral("Sand Pit")));
        } else {
            auto *editor = qobject_cast<TFrameEditor *>(tile->detail());
            ASSERT_NE(editor, nullptr);
            edited = editor->GetDataSource()->dataSet();
            Ui::GridTableView *list = nullptr;
            for (Ui::GridTableView *view : editor->findChildren<Ui::GridTableView *>())
                if (view->dataSet() == edited && view->isVisible())
                    list = view;
            ASSERT_NE(list, nullptr);
            ASSERT_NE(TypeIntoCurrentCell(list, "name", QStringLiteral("Sand Pit")), nullptr);
            settle();
        }
        const QString title = form->windowTitle();
        asked.clear();
        answers->setButton(Ui::mbCancel);
        QToolButton *back = form->dxTileControl1->findChild<QToolButton *>(QStringLiteral("BackButton"));
        qsizetype before = answers->texts().size();
        QTest::mouseClick(back, Qt::LeftButton);
        settle();
        EXPECT_EQ(answers->texts().mid(before), QStringList{QStringLiteral("Save changes?")});
        EXPECT_EQ(asked, QStringList{tile->text() + QStringLiteral(" | ") + title}) << "asked after the editor went";
        EXPECT_EQ(form->dxTileControl1->activeDetailItem(), tile) << "Cancel stays";
        EXPECT_EQ(edited->fieldByName(QStringLiteral("name"))->asString(), QStringLiteral("Sand Pit")) << "as typed";

        answers->setButton(Ui::mbNo);
        before = answers->texts().size();
        QTest::mouseClick(back, Qt::LeftButton);
        settle();
        EXPECT_EQ(answers->texts().mid(before), QStringList{QStringLiteral("Save changes?")}) << "asked once";
        EXPECT_EQ(form->dxTileControl1->activeDetailItem(), nullptr) << "No leaves";
        EXPECT_EQ(DMDatabase->GetConnection()->execSQLScalar(QStringLiteral("SELECT name FROM vndrel30_customer WHERE customer_id = 'C5'")).toString(),
                  QStringLiteral("Gravel Works"))
            << "No stores nothing";
    }
}

// Closing the window over an editor with a row typed: Cancel keeps the program on the editor with
// the row, No closes it without the row.
TEST_F(LeavingAnEdit, ClosingTheWindowAsksWhileTheEditorShowsAndCancelKeepsTheProgram)
{
    Ui::TileItem *tile = form->dxTileControl1ItemEditorOrder;
    Data::Dataset *edited = openAndTypeANewRow(tile, "customer_id", QStringLiteral("C900"));
    ASSERT_NE(edited, nullptr);
    const QString title = form->windowTitle();
    // Yes to leaving the program, the given answer to the edit.
    Ui::MsgDlgBtn toTheEdit = Ui::mbCancel;
    answers->setBeforeAnswer([&] {
        const Ui::TileItem *open = form->dxTileControl1->activeDetailItem();
        asked << QStringLiteral("%1 | %2").arg(open ? open->text() : QStringLiteral("home"), form->windowTitle());
        answers->setButton(answers->texts().last() == QLatin1String("Save changes?") ? toTheEdit : Ui::mbYes);
    });
    qsizetype before = answers->texts().size();
    clickNavItem(form->dxNavBar1ItemFileExit);
    settle();
    EXPECT_EQ(answers->texts().mid(before), (QStringList{QStringLiteral("Are you sure you want to exit?"), QStringLiteral("Save changes?")}));
    EXPECT_EQ(asked.value(1), tile->text() + QStringLiteral(" | ") + title);
    EXPECT_TRUE(form->isVisible()) << "Cancel keeps the program";
    EXPECT_EQ(form->dxTileControl1->activeDetailItem(), tile);
    EXPECT_EQ(edited->state(), Data::DatasetState::Insert);
    EXPECT_EQ(edited->fieldByName(QStringLiteral("customer_id"))->asString(), QStringLiteral("C900"));

    toTheEdit = Ui::mbNo;
    before = answers->texts().size();
    form->close();
    settle();
    EXPECT_EQ(answers->texts().mid(before), (QStringList{QStringLiteral("Are you sure you want to exit?"), QStringLiteral("Save changes?")}));
    EXPECT_FALSE(form->isVisible()) << "No closes";
    answers->setBeforeAnswer({});
}

// A value typed into an inspector's cell and not yet left belongs to the record it was typed
// over: the record buttons' move stores it there, and the next record keeps its own (the cell's
// text never goes over it, then or as the editor is left).
TEST_F(LeavingAnEdit, AnInspectorCellStillOpenGoesWithItsRecordWhenTheRecordButtonsMoveOn)
{
    for (const char *sql : {"INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, tare) VALUES ('T100', 'Semi', 'ACME Fuels', 16000)",
                            "INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, tare) VALUES ('T200', 'Semi', 'Granite Haulers', 15000)"})
        DMDatabase->GetConnection()->execSQL(QString::fromLatin1(sql));
    auto ownerOf = [](const QString &id) {
        return DMDatabase->GetConnection()->execSQLScalar(QStringLiteral("SELECT owner FROM vndrel30_truck WHERE truck_id = :id"), {id}).toString();
    };
    Ui::TileItem *tile = form->dxTileControl1ItemEditorTruck;
    TFrameEditor *editor = openWithTheInspectorShown(tile);
    ASSERT_NE(editor, nullptr);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form, 5000));
    ASSERT_TRUE(editor->cxDBVerticalGridFrameEditor->isVisible()) << "the inspector shows";
    Data::Dataset *trucks = editor->GetDataSource()->dataSet();
    trucks->first();
    settle();
    const QString typedOver = trucks->fieldByName(QStringLiteral("truck_id"))->asString();
    const QString following = typedOver == QLatin1String("T100") ? QStringLiteral("T200") : QStringLiteral("T100");
    const QString followingOwner = ownerOf(following);
    ASSERT_TRUE(typeIntoInspector(editor->cxDBVerticalGridFrameEditor, trucks, "owner", QStringLiteral("Stone Yard")));

    auto *next = editor->cxDBNavigatorFrameEditor->findChild<QToolButton *>(QStringLiteral("ButtonNext"));
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(next->isVisible());
    QTest::mouseClick(next, Qt::LeftButton);
    settle();
    EXPECT_EQ(trucks->fieldByName(QStringLiteral("truck_id"))->asString(), following) << "Next moved on";
    EXPECT_EQ(ownerOf(typedOver), QStringLiteral("Stone Yard")) << "the move stored the typed owner with its truck";
    EXPECT_EQ(trucks->fieldByName(QStringLiteral("owner"))->asString(), followingOwner) << "the next truck shows its own owner";

    const qsizetype before = answers->texts().size();
    form->ActionHome->trigger();
    settle();
    EXPECT_EQ(answers->texts().mid(before), QStringList()) << "nothing is left to ask about";
    EXPECT_EQ(form->dxTileControl1->activeDetailItem(), nullptr);
    EXPECT_EQ(ownerOf(following), followingOwner) << "the cell's text went over the next truck as the editor was left";
    EXPECT_EQ(ownerOf(typedOver), QStringLiteral("Stone Yard"));
}

// Ctrl+S pressed in an inspector's cell stores what the cell holds, on the editors whose
// inspectors stand beside their lists: the keys never left the cell.
TEST_F(LeavingAnEdit, CtrlSInAnInspectorCellStoresWhatTheCellHolds)
{
    DMDatabase->GetConnection()->execSQL(
        QStringLiteral("INSERT INTO vndrel30_customer (customer_id, name, company_id) VALUES ('C5', 'Gravel Works', 1)"));
    DMDatabase->GetConnection()->execSQL(
        QStringLiteral("INSERT INTO vndrel30_truck (truck_id, vehicle_type, owner, tare) VALUES ('T100', 'Semi', 'ACME Fuels', 16000)"));
    const struct {
        Ui::TileItem *TFormMain::*tile;
        const char *field;
        const char *select;
    } editors[] = {
        {&TFormMain::dxTileControl1ItemEditorOrder, "name", "SELECT name FROM vndrel30_customer WHERE customer_id = 'C5'"},
        {&TFormMain::dxTileControl1ItemEditorTruck, "owner", "SELECT owner FROM vndrel30_truck WHERE truck_id = 'T100'"},
    };
    for (const auto &entry : editors) {
        Ui::TileItem *tile = form->*entry.tile;
        SCOPED_TRACE(tile->text().toStdString());
        QAbstractItemView *inspector = nullptr;
        Data::Dataset *edited = nullptr;
        if (entry.tile == &TFormMain::dxTileControl1ItemEditorOrder) {
            tile->click();
            settle();
            auto *orders = qobject_cast<TFrameEditorOrder *>(tile->detail());
            ASSERT_NE(orders, nullptr);
            inspector = orders->ShownInspector;
            edited = orders->DataSource1->dataSet();
        } else {
            TFrameEditor *editor = openWithTheInspectorShown(tile);
            ASSERT_NE(editor, nullptr);
            inspector = editor->cxDBVerticalGridFrameEditor;
            edited = editor->GetDataSource()->dataSet();
        }
        ASSERT_NE(edited, nullptr);
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form, 5000));
        ASSERT_TRUE(typeIntoInspector(inspector, edited, entry.field, QStringLiteral("Stone Yard")));
        QWidget *cell = QApplication::focusWidget();
        ASSERT_TRUE(cell && inspector->isAncestorOf(cell)) << "the keys are in the cell";
        QTest::keyClick(cell, Qt::Key_S, Qt::ControlModifier);
        settle();
        EXPECT_EQ(DMDatabase->GetConnection()->execSQLScalar(QLatin1String(entry.select)).toString(), QStringLiteral("Stone Yard")) << "Save stored it";
        const qsizetype before = answers->texts().size();
        form->ActionHome->trigger();
        settle();
        EXPECT_EQ(answers->texts().mid(before), QStringList()) << "nothing is left to ask about";
        EXPECT_EQ(form->dxTileControl1->activeDetailItem(), nullptr);
    }
}

// The weighing screens keep a ticket only once it is weighed; leaving drops the one on the
// screen. With nothing typed, leaving asks nothing. With a note or a tare typed key by key (the
// box not left), leaving asks while the screen shows: No stays with what was typed, in the
// ticket's row, and Yes leaves without it.
TEST_F(LeavingAnEdit, AWeighingScreenAsksBeforeATypedTicketIsDroppedAndNoStaysWithIt)
{
    // Each screen's ticket, as the screen composes it.
    const auto standardTicket = [](QWidget *page) { return qobject_cast<TFrameTicket *>(page)->DataSourceTicketScratchPad->dataSet(); };
    const struct {
        int viewType;
        const char *screen;
        std::function<const Data::Dataset *(QWidget *)> ticket;
    } screens[] = {
        {1, "TFrameTicket", standardTicket},
        {6, "TFrameTicketCompact", standardTicket},
        {2, "TFrameTicketAgri", [](QWidget *page) { return qobject_cast<TFrameTicketAgri *>(page)->DataSourceTicketScratchPad->dataSet(); }},
    };
    const struct {
        const char *box;
        const char *field;
        const char *typed;
    } boxes[] = {{"cxDBMemoNote", "note", "Load wet, tarp torn"}, {"cxDBTextEditTare", "tare", "14250"}};
    const std::vector<WayOut> ways = waysHome();
    Ui::TileItem *tile = form->dxTileControl1ItemTicket;
    for (const auto &screen : screens) {
        {
            TWeighOutSettings settings;
            settings.WeighOutViewType = screen.viewType;
            settings.Save();
        }
        for (const auto &way : ways) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(QLatin1String(screen.screen), QLatin1String(way.name)).toStdString());
            tile->click();
            settle();
            ASSERT_TRUE(tile->detail() && tile->detail()->inherits(screen.screen));
            qsizetype before = answers->texts().size();
            way.leave();
            settle();
            EXPECT_EQ(answers->texts().mid(before), QStringList()) << "a ticket as it came is asked about";
            EXPECT_EQ(form->dxTileControl1->activeDetailItem(), nullptr) << "left without a ticket typed";

            for (const auto &box : boxes) {
                SCOPED_TRACE(box.box);
                tile->click();
                settle();
                form->activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(form, 5000));
                QWidget *page = tile->detail();
                ASSERT_NE(page, nullptr);
                auto *typedInto = page->findChild<QWidget *>(QLatin1String(box.box));
                ASSERT_NE(typedInto, nullptr);
                ASSERT_TRUE(typedInto->isEnabled());
                QTest::mouseClick(typedInto, Qt::LeftButton);
                typedInto->setFocus(Qt::MouseFocusReason);
                QTest::keyClicks(typedInto, QLatin1String(box.typed));
                settle();
                const QString title = form->windowTitle();
                asked.clear();
                answers->setButton(Ui::mbNo);
                before = answers->texts().size();
                way.leave();
                settle();
                EXPECT_EQ(answers->texts().mid(before), QStringList{DropTheTicket});
                EXPECT_EQ(asked, QStringList{tile->text() + QStringLiteral(" | ") + title}) << "asked after the screen went";
                EXPECT_EQ(form->dxTileControl1->activeDetailItem(), tile) << "No stays";
                const Data::Dataset *pad = screen.ticket(page);
                EXPECT_EQ(pad->fieldByName(QLatin1String(box.field))->asString(), QLatin1String(box.typed)) << "the ticket holds what was typed";
                if (auto *memo = qobject_cast<QPlainTextEdit *>(typedInto))
                    EXPECT_EQ(memo->toPlainText(), QLatin1String(box.typed));
                else if (auto *line = qobject_cast<QLineEdit *>(typedInto)) {
                    EXPECT_EQ(line->text(), QLatin1String(box.typed));
                }

                answers->setButton(Ui::mbYes);
                before = answers->texts().size();
                way.leave();
                settle();
                EXPECT_EQ(answers->texts().mid(before), QStringList{DropTheTicket}) << "asked once";
                EXPECT_EQ(form->dxTileControl1->activeDetailItem(), nullptr) << "Yes leaves";
            }
        }
    }
}

// A new customer typed key by key with a code another customer has, the cell not left: Yes on
// leaving asks the server to store it, the server refuses, and the editor stays with the row as
// typed, the refusal told once in the site's words.
TEST_F(LeavingAnEditOnPostgreSQL, AYesTheServerRefusesKeepsTheEditorWithTheRowAsTyped)
{
    DMDatabase->GetConnection()->execSQL(
        QStringLiteral("INSERT INTO vndrel30_customer (customer_id, name, company_id) VALUES ('C100', 'Gravel Works', 1)"));
    Ui::TileItem *tile = form->dxTileControl1ItemEditorCustomer;
    Data::Dataset *edited = openAndTypeANewRow(tile, "customer_id", QStringLiteral("C100"));
    ASSERT_NE(edited, nullptr);
    const QString title = form->windowTitle();
    asked.clear();
    answers->setButton(Ui::mbYes);
    const qsizetype before = answers->texts().size();
    clickNavItem(form->dxNavBar1ItemHome);
    settle();
    EXPECT_EQ(answers->texts().mid(before), (QStringList{QStringLiteral("Save changes?"),
                                                         QStringLiteral("The record was not saved: another record already has Customer ID \"C100\".")}));
    EXPECT_EQ(asked.value(0), tile->text() + QStringLiteral(" | ") + title) << "asked while the editor showed";
    EXPECT_EQ(form->dxTileControl1->activeDetailItem(), tile) << "the refused store keeps the editor";
    EXPECT_EQ(edited->state(), Data::DatasetState::Insert);
    EXPECT_EQ(edited->fieldByName(QStringLiteral("customer_id"))->asString(), QStringLiteral("C100")) << "the row as typed";
    EXPECT_EQ(customers(QStringLiteral("C100")), 1) << "nothing more stored";
    edited->cancel();
    form->ActionHome->trigger();
    settle();
}

} // namespace
