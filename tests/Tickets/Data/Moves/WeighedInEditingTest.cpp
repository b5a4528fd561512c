/*
 * Checks how the containers and the tare of a weighed-in load are edited. A load keeps its
 * containers as XML in container_data; the container action loads them into a memory table, shows
 * them in a window and writes them back into the load, which the caller then posts. The fixture
 * makes and reads such XML through files in a temporary folder. The tare tests type into the truck
 * editor and watch the load being appended, where focus tells the operator's typing from a value
 * set by code.
 */
#include <QComboBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "Grids/Screens/FrameQGrid.h"
#include "ModalWindow.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/DatasetStorage.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Ui/Core/WindowPlacement.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Tickets/Data/DMWeighedIn.h"
#include "Tickets/Data/TicketsFixture.h"

namespace {

class WeighedInEditing : public TicketsFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        TicketsFixture::SetUp();
        if (!useEngine(GetParam()))
            VENDREL_SERVER_NOT_AVAILABLE("");
        connect();
        ASSERT_TRUE(module->IsConnected());
        // Made only after the connection is known to stand, because the tests open its query
        // straight away.
        weighedIn = std::make_unique<TDMWeighedIn>();
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the module goes before the base fixture.
        weighedIn.reset();
        TicketsFixture::TearDown();
    }

    // The containers of a load as the weighed-in rows keep them.
    QByteArray containerXml(std::initializer_list<std::tuple<const char *, double, double>> lines)
    {
        // The module's own table is used, so the XML has the fields the container window expects.
        // Rows left from an earlier call are emptied first.
        Data::MemTable &table = *weighedIn->FDMemTableWeighedInContainer;
        table.open();
        table.emptyDataSet();
        for (const auto &[description, tare, qty] : lines) {
            table.append();
            // Only these three fields are set. The total that linesOf reads later is worked out
            // from tare and quantity.
            table.fieldByName("description")->setAsString(description);
            table.fieldByName("tare")->setAsFloat(tare);
            table.fieldByName("qty")->setAsFloat(qty);
            table.post();
        }
        // The storage writes to a file, so the bytes for the load take the way through the
        // temporary folder.
        const QString file = folder.filePath("made.xml");
        Data::DatasetStorage::save(table, file);
        table.close();
        QFile stored(file);
        stored.open(QIODevice::ReadOnly);
        return stored.readAll();
    }
    QList<std::pair<QString, double>> linesOf(const QByteArray &xml)
    {
        const QString file = folder.filePath("read.xml");
        QFile stored(file);
        stored.open(QIODevice::WriteOnly);
        stored.write(xml);
        // Closing flushes the bytes to disk; the table below opens the file by name and could
        // otherwise find it incomplete. Opening it for writing has already cut off what an earlier
        // call left.
        stored.close();
        // No fields are defined here, so they come from the file, and the lines are read without
        // the module's table.
        Data::MemTable table;
        table.loadFromFile(file);
        QList<std::pair<QString, double>> lines;
        for (table.first(); !table.eof(); table.next())
            lines << std::pair{table.fieldByName("description")->asString(), table.fieldByName("total")->asFloat()};
        return lines;
    }
    void addLoad(const char *truck, const QByteArray &containers)
    {
        Data::Query *loads = weighedIn->QueryWeighedIn;
        if (!loads->isActive())
            loads->open();
        loads->append();
        loads->fieldByName("truck_id")->setAsString(truck);
        // Without containers the field is not touched at all, which gives the load that
        // LoadWithoutContainersOpensNoWindow needs.
        if (!containers.isEmpty())
            loads->fieldByName("container_data")->setValue(containers);
        loads->post();
    }

    QTemporaryDir folder;
    std::unique_ptr<TDMWeighedIn> weighedIn;
};

TEST_P(WeighedInEditing, ContainersAreEditedInAWindowAndWrittenBackIntoTheLoad)
{
    addLoad("T1", containerXml({{"Bin", 150.0, 2}, {"Crate", 0.125, 1}}));
    Data::Query *loads = weighedIn->QueryWeighedIn;
    ASSERT_TRUE(loads->locate("truck_id", "T1"));
    WhenModalShows([&](QDialog *window) {
        EXPECT_EQ(window->windowTitle(), "Containers");
        // The window's own size, as far as the screen holds it with the window manager's frame:
        // on this 800 px wide screen a little narrower, whole on it.
        const QRect work = window->screen()->availableGeometry();
        EXPECT_EQ(window->height(), 600);
        EXPECT_LE(window->width(), 800);
        // The width may fall short of 800 by a frame margin on either side, while the height has
        // to be exactly 600.
        EXPECT_GE(window->width(), 800 - 2 * Ui::EstimatedFrameMargins().left());
        EXPECT_TRUE(work.contains(window->frameGeometry())) << window->frameGeometry().width() << " wide on " << work.width();
        // Headed in the site's words.
        const Ui::GridTableView *view = window->findChild<TFrameQGrid *>()->cxGridFrameQGridDBTableView1;
        QStringList headings;
        for (const Ui::GridColumn *column : view->columns())
            if (column->visible)
                headings << column->shownCaption();
        EXPECT_EQ(headings, (QStringList{"Description", "Tare", "Quantity", "Total"}));
        Data::MemTable *containers = weighedIn->FDMemTableWeighedInContainer;
        ASSERT_TRUE(containers->locate("description", "Bin"));
        containers->edit();
        // The Bin goes from 2 to 3 pieces, so its total must rise from 300 to 3 x 150 = 450.
        containers->fieldByName("qty")->setAsFloat(3);
        // Left in edit: closing the window posts it.
    });
    weighedIn->ActionContainerEdit->trigger();
    EXPECT_EQ(loads->state(), Data::DatasetState::Edit) << "posting the load is the caller's";
    // The Crate comes to 1 x 0.125 and is kept as 0.12. The ticket's container window rounds a
    // half up instead, 1.005 to 1.01, so the two must not be taken for the same rule.
    EXPECT_EQ(linesOf(loads->fieldByName("container_data")->asBytes()), (QList<std::pair<QString, double>>{{"Bin", 450.0}, {"Crate", 0.12}}));
    loads->post();
    loads->refresh();
    // The load is looked up again after the refresh, so the check does not rely on where the
    // cursor was left.
    ASSERT_TRUE(loads->locate("truck_id", "T1"));
    // value(0) gives an empty line if nothing was read back, so a missing row fails the comparison
    // instead of reaching past the end of the list.
    EXPECT_EQ(linesOf(loads->fieldByName("container_data")->asBytes()).value(0).second, 450.0) << "stored with the load";
}

TEST_P(WeighedInEditing, LoadWithoutContainersOpensNoWindow)
{
    addLoad("T2", QByteArray());
    bool shown = false;
    // A modal window would hold up the trigger below. The timer keeps firing in that window's
    // event loop, so it can note the window and close it, and the test fails instead of hanging.
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (auto *window = QApplication::activeModalWidget()) {
            shown = true;
            window->close();
        }
    });
    watcher.start(10);
    weighedIn->ActionContainerEdit->trigger();
    // Leaves time for a window that would open only after the trigger has returned.
    QTest::qWait(50);
    EXPECT_FALSE(shown);
    // With nothing to edit, the load must not be left in edit either.
    EXPECT_EQ(weighedIn->QueryWeighedIn->state(), Data::DatasetState::Browse);
}

// One way of filling the truck editor, with the tare the load has before and after it. A null
// tareAfter means that the field must be empty.
struct TareCase {
    const char *name;
    const char *typed;
    bool focused;
    QVariant tareBefore;
    QVariant tareAfter;
};

// A fixture of its own lets the tare tests run on other engines than the container tests.
class WeighedInTare : public WeighedInEditing {};

// The truck list has T1 with tare 12000.
TEST_P(WeighedInTare, TheChosenTrucksTareFollowsOnlyWhenTheOperatorChoseIt)
{
    Data::MemTable trucks;
    trucks.addFieldDef("truck_id", Data::FieldType::String, 20);
    trucks.addFieldDef("tare", Data::FieldType::Integer);
    trucks.open();
    trucks.append();
    trucks.fieldByName("truck_id")->setAsString("T1");
    trucks.fieldByName("tare")->setAsInteger(12000);
    trucks.post();
    Data::DataSource list(&trucks);
    Ui::EditRepositoryItem *item = weighedIn->cxEditRepositoryWeighedInLookupComboBoxTruckID;
    item->listSource = &list;
    QWidget window;
    auto *editor = qobject_cast<QComboBox *>(item->createEditor(&window));
    ASSERT_NE(editor, nullptr);
    window.show();
    window.activateWindow();
    // A widget has the focus only while its window is active, so the cases below would mean
    // nothing before this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    Data::Query *loads = weighedIn->QueryWeighedIn;
    loads->open();

    const TareCase cases[] = {
        {"a listed truck brings its tare", "T1", true, 9000, 12000},
        {"an unlisted truck clears the tare", "T9", true, 9000, QVariant()},
        {"a value set by code changes nothing", "T1", false, 9000, 9000},
    };
    for (const TareCase &c : cases) {
        loads->append();
        // 9000 differs from the listed 12000 and from empty, so a replaced, a cleared and an
        // untouched tare can be told apart.
        loads->fieldByName("tare")->setValue(c.tareBefore);
        if (c.focused)
            editor->setFocus();
        else
            editor->clearFocus();
        ASSERT_EQ(editor->hasFocus(), c.focused) << c.name;
        // Emptied first, so that the text set next is a change whatever the case before has left
        // in the editor.
        editor->setEditText(QString());
        editor->setEditText(QString::fromLatin1(c.typed));
        const Data::Field *tare = loads->fieldByName("tare");
        EXPECT_EQ(tare->isNull(), c.tareAfter.isNull()) << c.name;
        if (!c.tareAfter.isNull()) {
            EXPECT_EQ(tare->asInteger(), c.tareAfter.toInt()) << c.name;
        }
        // A truck typed by the operator is taken even if it is not listed, as T9 is; text set
        // without focus does not reach the load.
        EXPECT_EQ(loads->fieldByName("truck_id")->asString(), c.focused ? c.typed : "") << c.name;
        // Drops the appended load, so no case leaves a row behind for the next.
        loads->cancel();
    }
    loads->append();
    loads->cancel();
    editor->setFocus();
    editor->setEditText("T1");
    EXPECT_EQ(loads->state(), Data::DatasetState::Browse) << "a browsing list takes no tare";
}

INSTANTIATE_TEST_SUITE_P(Engines, WeighedInEditing, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);
INSTANTIATE_TEST_SUITE_P(Engines, WeighedInTare, testing::Values(TicketEngine::SQLite), ticketEngineName);

} // namespace
