/*
 * Drives the base record editor through a probe subclass bound to a vehicle type table of two
 * rows, and checks its buttons, files, view toggles, refresh timer, messages, zoom and record
 * actions. The fixture opens the data module per test, and makeEditor binds a new probe to it, so
 * successive editors in one test share the dataset and whatever state the last one left there.
 * Destroying the probe stands for the user leaving the editor. Questions are answered by the
 * fixture's answerer, whose list of texts keeps growing, so tests compare it with its size taken
 * beforehand.
 */
#include <QAction>
#include <QFile>
#include <QTimer>

#include "EditorFixture.h"
#include "Database/DMDbMessages.h"
#include "MasterData/Modules/DMVehicleType.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/WindowMessages.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Settings/Store/FDConnectionSettings.h"
#include "support/Operator/Dialogs.h"

namespace {

// An editor that tells which messages got past the frame's message map.
class TFrameEditorProbe : public TFrameEditor {
public:
    explicit TFrameEditorProbe(QWidget *owner) : TFrameEditor(owner, QStringLiteral("FrameEditorProbe")) {}
    QList<quint32> passed;
    // Sources in the order they were announced, null included; the binding in makeEditor already
    // makes the first entry.
    QList<Data::DataSource *> changedTo;

protected:
    // Only records the message and does not call the base handler, so a message the frame consumes
    // leaves no entry.
    void DefaultHandler(Sys::WindowMessage &message) override { passed << message.msg; }
    void DataSourceChanged(Data::DataSource *source) override { changedTo << source; }
};

class FrameEditorTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Returning here leaves types null, so no test may get past REQUIRE_READY in this case.
        if (!ready)
            return;
        types.reset(Ui::Create<TDMVehicleType>(nullptr));
        types->QueryVehicleType->open();
        appendRow(types->QueryVehicleType, {{"type", QStringLiteral("TANDEM")}, {"description", QStringLiteral("Tandem axle")}});
        appendRow(types->QueryVehicleType, {{"type", QStringLiteral("TRIAXLE")}, {"description", QStringLiteral("Tri-axle")}});
    }
    void TearDown() override
    {
        // Released before the base fixture tears down what the module was opened on, the reverse
        // of SetUp.
        types.reset();
        EditorFixture::TearDown();
    }

    // The caller holds the editor in a unique_ptr so that a test can destroy it at a chosen moment
    // with reset(). The dataset belongs to types and outlives it.
    std::unique_ptr<TFrameEditorProbe> makeEditor()
    {
        std::unique_ptr<TFrameEditorProbe> editor(Ui::Create<TFrameEditorProbe>(host.get()));
        editor->SetDataSource(types->DataSourceVehicleType);
        return editor;
    }

    std::unique_ptr<TDMVehicleType> types;
};

TEST_P(FrameEditorTest, AWritableQueryShowsTheSixEditingButtonsAndAReadOnlyOneHidesThem)
{
    REQUIRE_READY();
    using B = Ui::DBNavigator::Button;
    const QList<B> editing = {B::Insert, B::Append, B::Delete, B::Edit, B::Post, B::Cancel};
    auto editor = makeEditor();
    for (B button : editing)
        EXPECT_TRUE(editor->cxDBNavigatorFrameEditor->isButtonVisible(button)) << int(button);
    EXPECT_EQ(editor->changedTo, (QList<Data::DataSource *>{types->DataSourceVehicleType}));

    // Reads the same table as the first editor, so the hidden buttons come from the query's
    // readOnly option and not from the table.
    Data::Query readOnly;
    readOnly.setConnection(module->GetConnection());
    readOnly.setSql(QStringLiteral("SELECT * FROM vndrel30_vehicle_type"));
    readOnly.updateOptions().readOnly = true;
    readOnly.open();
    // Query and source are declared before the editor that binds them; locals are destroyed in
    // reverse order, so both outlive it.
    Data::DataSource source(&readOnly);
    auto other = std::unique_ptr<TFrameEditorProbe>(Ui::Create<TFrameEditorProbe>(host.get()));
    other->SetDataSource(&source);
    for (B button : editing)
        EXPECT_FALSE(other->cxDBNavigatorFrameEditor->isButtonVisible(button)) << int(button);

    // Unbinding clears the navigator and is announced with a null source, while the edit controls'
    // own data source keeps its dataset.
    other->SetDataSource(nullptr);
    EXPECT_EQ(other->cxDBNavigatorFrameEditor->dataSource(), nullptr);
    EXPECT_EQ(other->DataSourceFrameEditor->dataSet(), &readOnly) << "a null source leaves the edit controls' dataset";
    EXPECT_EQ(other->changedTo.last(), nullptr);
}

TEST_P(FrameEditorTest, LeavingWithAPendingEditAsksAndPostsOnlyOnYesAndAlwaysWritesTheUIFile)
{
    REQUIRE_READY();
    // stored is the number of rows expected to hold the description afterwards. Each answer types
    // its own text, so the row stored on Yes cannot be counted in the round answered No.
    struct Case {
        Ui::MsgDlgBtn answer;
        const char *description;
        int stored;
    };
    for (const Case &c : {Case{Ui::mbYes, "Dump truck", 1}, Case{Ui::mbNo, "Side dump", 0}}) {
        auto editor = makeEditor();
        const QString uiFile = editor->UIFileName();
        // Removed first, so that finding the file afterwards proves this closing wrote it.
        QFile::remove(uiFile);
        Data::Query *q = types->QueryVehicleType;
        q->first();
        q->edit();
        q->fieldByName(QStringLiteral("description"))->setAsString(QLatin1String(c.description));
        answerer->setButton(c.answer);
        const qsizetype before = answerer->texts().size();
        // The question is asked inside the destructor: the answer has to be set before this line,
        // and the text can be read right after it.
        editor.reset();
        EXPECT_EQ(answerer->texts().mid(before), QStringList{"Save changes?"});
        // No leaves the shared dataset in Edit with the typed text unposted. It is cancelled here,
        // or the closing check below would meet a pending edit and be asked again.
        EXPECT_EQ(q->state(), c.answer == Ui::mbYes ? Data::DatasetState::Browse : Data::DatasetState::Edit);
        if (q->state() == Data::DatasetState::Edit)
            q->cancel();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_vehicle_type WHERE description = '%1'").arg(c.description)), c.stored);
        EXPECT_TRUE(QFile::exists(uiFile)) << "answered " << int(c.answer);
    }
    // Without a pending edit nothing is asked.
    const qsizetype before = answerer->texts().size();
    makeEditor().reset();
    EXPECT_EQ(answerer->texts().size(), before);
}

TEST_P(FrameEditorTest, TheLayoutFileIsWrittenOnlyAfterAChangeAndResetBringsBackTheOpeningLayout)
{
    REQUIRE_READY();
    auto editor = makeEditor();
    const QString layoutFile = editor->LayoutFileName();
    EXPECT_TRUE(layoutFile.endsWith("/FrameEditorProbe/FrameEditorProbe_layout.ini")) << layoutFile.toStdString();
    // Customization is off by default and keeps Save disabled, so the test enables it before
    // triggering.
    editor->ActionLayoutSave->setEnabled(true);
    editor->ActionLayoutSave->trigger();
    EXPECT_FALSE(QFile::exists(layoutFile)) << "nothing changed";

    Ui::LayoutItem *navigator = qobject_cast<Ui::LayoutItem *>(editor->dxLayoutControl1->findItem("dxLayoutItemNavigator"));
    editor->dxLayoutControl1->setItemCaption(navigator, QStringLiteral("Records"));
    editor->ActionLayoutSave->trigger();
    ASSERT_TRUE(QFile::exists(layoutFile));
    // The first editor is gone before the next is built, so only the file can carry the caption
    // over.
    editor.reset();

    editor = makeEditor();
    navigator = qobject_cast<Ui::LayoutItem *>(editor->dxLayoutControl1->findItem("dxLayoutItemNavigator"));
    EXPECT_EQ(navigator->caption(), "Records") << "the saved layout is read at construction";
    // Shows the inspector, hidden at opening, so that the reset has a visible change to undo.
    editor->ActionLayoutVisibleInspector->trigger();
    editor->ActionLayoutReset->setEnabled(true);
    // Reset goes back to the layout read at construction, not the designed one: the caption stays
    // "Records" here although the file is deleted, and "Navigator" returns only with the next
    // editor.
    editor->ActionLayoutReset->trigger();
    EXPECT_EQ(navigator->caption(), "Records") << "reset shows the layout the editor opened with";
    EXPECT_FALSE(QFile::exists(layoutFile)) << "and forgets the saved one";
    EXPECT_TRUE(editor->ActionLayoutVisibleGrid->isChecked());
    EXPECT_FALSE(editor->ActionLayoutVisibleInspector->isChecked());
    EXPECT_FALSE(editor->dxLayoutControl1GroupInspector->isVisible());
    editor.reset();
    editor = makeEditor();
    navigator = qobject_cast<Ui::LayoutItem *>(editor->dxLayoutControl1->findItem("dxLayoutItemNavigator"));
    EXPECT_EQ(navigator->caption(), "Navigator") << "the next opening shows the designed layout";
}

TEST_P(FrameEditorTest, CustomizationActionsFollowTheSettingAndViewTogglesNeedSomethingToShow)
{
    REQUIRE_READY();
    auto editor = makeEditor();
    EXPECT_FALSE(editor->ActionLayoutAllowCustomization->isChecked());
    // These four are disabled while customization is off; Customize and Reset stay available.
    for (QAction *action : {editor->ActionLayoutOpen, editor->ActionLayoutSave, editor->ActionLayoutSaveAs, editor->ActionFontChoose})
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    EXPECT_TRUE(editor->ActionLayoutCustomize->isEnabled());
    EXPECT_TRUE(editor->ActionLayoutReset->isEnabled());

    // The base editor designs no edit controls: the toggle changes nothing.
    editor->ActionLayoutVisibleEditControls->trigger();
    EXPECT_TRUE(editor->ActionLayoutVisibleEditControls->isChecked());
    editor->ActionLayoutVisibleInspector->trigger();
    EXPECT_TRUE(editor->dxLayoutControl1GroupInspector->isVisible());
    EXPECT_EQ(editor->ActionLayoutVisibleInspector->toolTip(), "Hide Inspector");
    // The inspector was shown once above, so this hides it again; hiding the grid next leaves the
    // group around both empty, and the group goes too. The tooltips name what the next trigger
    // would do.
    editor->ActionLayoutVisibleInspector->trigger();
    editor->ActionLayoutVisibleGrid->trigger();
    EXPECT_FALSE(editor->dxLayoutControl1GroupGridControls->isVisible()) << "neither inspector nor grid is shown";
    EXPECT_EQ(editor->ActionLayoutVisibleGrid->toolTip(), "Show Grid");
}

TEST_P(FrameEditorTest, TheRefreshTimerReReadsTheTableAndKeepsTheCurrentRow)
{
    REQUIRE_READY();
    // An interval of 0 turns automatic refresh off, and its action cannot be used.
    module->GetConnectionSettings()->EditorRefreshInterval = 0;
    EXPECT_FALSE(makeEditor()->ActionAutoRefreshEnabled->isEnabled());

    module->GetConnectionSettings()->EditorRefreshInterval = 1500;
    auto editor = makeEditor();
    EXPECT_TRUE(editor->TimerDataSourceRefresh->isActive());
    EXPECT_EQ(editor->TimerDataSourceRefresh->interval(), 1500);
    // The tooltip counts whole seconds: 1500 ms gives 1, though the timer runs at 1500.
    EXPECT_EQ(editor->ActionAutoRefreshEnabled->toolTip(), "Auto Refresh every 1 seconds");

    Data::Query *q = types->QueryVehicleType;
    ASSERT_TRUE(q->locate(QStringLiteral("type"), QStringLiteral("TRIAXLE")));
    // Another computer changes the current row.
    module->GetConnection()->execSQL(QStringLiteral("UPDATE vndrel30_vehicle_type SET description = 'Three axles' WHERE type = 'TRIAXLE'"));
    q->edit();
    // Called directly, so the check during an edit does not depend on when the timer fires.
    editor->TimerDataSourceRefreshTimer();
    EXPECT_EQ(q->fieldByName(QStringLiteral("description"))->asString(), "Tri-axle") << "no refresh while a record is edited";
    q->cancel();
    // Nothing calls the handler now: the running timer has to do the re-read, and 5000 ms leaves
    // room for three intervals of 1500.
    ASSERT_TRUE(WaitFor([&] { return q->fieldByName(QStringLiteral("description"))->asString() == "Three axles"; }, 5000));
    EXPECT_EQ(q->fieldByName(QStringLiteral("type"))->asString(), "TRIAXLE");

    editor->ActionAutoRefreshEnabled->trigger();
    EXPECT_FALSE(editor->TimerDataSourceRefresh->isActive());
    EXPECT_EQ(editor->ActionAutoRefreshEnabled->toolTip(), "Auto Refresh disabled");
}

TEST_P(FrameEditorTest, TheConnectionLostRecoverAndRestoredMessagesAreSwallowed)
{
    REQUIRE_READY();
    auto editor = makeEditor();
    // Five messages go in and two come out, in the order sent; the frame consumes the lost,
    // recover and restored ones before DefaultHandler.
    for (quint32 message : {WM_DB_LOST, WM_DB_RECOVER, WM_DB_RESTORED, WM_DB_CONNECT, WM_DB_PING_FAIL})
        Sys::SendMessage(editor.get(), message);
    EXPECT_EQ(editor->passed, (QList<quint32>{WM_DB_CONNECT, WM_DB_PING_FAIL}));
}

TEST_P(FrameEditorTest, ZoomChangesTheFontSizeAndStopsAtOne)
{
    REQUIRE_READY();
    auto editor = makeEditor();
    QFont font = editor->font();
    // From 2, zooming in gives 3; four steps out would reach -1, so ending at 1 shows the lower
    // limit. QFont accepts only point sizes above zero.
    font.setPointSize(2);
    editor->setFont(font);
    editor->ActionZoomIn->trigger();
    EXPECT_EQ(editor->font().pointSize(), 3);
    for (int i = 0; i < 4; ++i)
        editor->ActionZoomOut->trigger();
    EXPECT_EQ(editor->font().pointSize(), 1);
}

TEST_P(FrameEditorTest, NewAndSaveWithoutAFocusedGridWorkOnTheBoundDatasetAndDeleteFollowsConfirmDelete)
{
    REQUIRE_READY();
    for (bool confirm : {true, false}) {
        module->GetConnectionSettings()->ConfirmDelete = confirm;
        auto editor = makeEditor();
        editor->ActionFileNew->trigger();
        Data::Query *q = types->QueryVehicleType;
        // Asserted because the field below can be written only while the new record is open.
        ASSERT_EQ(q->state(), Data::DatasetState::Insert);
        q->fieldByName(QStringLiteral("type"))->setAsString(QStringLiteral("PUP"));
        editor->ActionFileSave->trigger();
        ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_vehicle_type WHERE type = 'PUP'")), 1);
        const qsizetype before = answerer->texts().size();
        answerer->setButton(Ui::mbOK);
        // Deletes the record just saved, which is still current. With ConfirmDelete on, one
        // question is answered OK; with it off, none is asked. Either way PUP is gone, so the
        // second round can insert the same type again.
        editor->ActionFileDelete->trigger();
        EXPECT_EQ(answerer->texts().size() - before, confirm ? 1 : 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_vehicle_type WHERE type = 'PUP'")), 0);
    }
}

// Each test runs once per engine, on SQLite and on PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Engines, FrameEditorTest, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);

} // namespace
