#include <QAction>
#include <QElapsedTimer>
#include <QApplication>
#include <QLineEdit>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

#include "App/ProgramStartup.h"
#include "CameraFixture.h"
#include "Database/DatabaseFixture.h"
#include "Grids/Screens/FrameQGrid.h"
#include "Cameras/Data/DMRVMedia.h"
#include "Cameras/Screens/FrameIPCamera.h"
#include "Cameras/Screens/FrameSettingsRVMedia.h"
#include "Cameras/Screens/VdRVCameraView.h"
#include "Platform/Video/Camera.h"
#include "Platform/Video/CameraView.h"
#include "Platform/Ui/Controls/ToggleSwitch.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Grid/GridColumn.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Navigation/NavBar.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Settings/Window/FrameSettings.h"
#include "support/WaitFor.h"
#include "support/Data/SettingsFileRefusals.h"

namespace {

// The settings window on its Camera page, over the camera file of a fresh data folder.
class CameraSettingsPageTest : public CameraFixtureOn<DatabaseFixture> {
protected:
    void TearDown() override
    {
        window.reset();
        TFrameSettings::AdministratorCheck() = nullptr;
        CameraFixtureOn<DatabaseFixture>::TearDown();
    }

    TFrameSettingsRVMedia *openPage(bool confirmDelete = true)
    {
        useFreshSqliteFile();
        connect()->GetConnectionSettings()->ConfirmDelete = confirmDelete;
        TFrameSettings::AdministratorCheck() = [] { return true; };
        RegisterSettingsPages();
        window.reset(Ui::Create<TFrameSettings>(nullptr));
        window->resize(1366, 768);
        window->show();
        EXPECT_TRUE(window->dxNavBar1ItemRVMedia->isVisible());
        window->dxNavBar1ItemRVMedia->click();
        return page();
    }
    TFrameSettingsRVMedia *page() const { return window->findChild<TFrameSettingsRVMedia *>(); }
    Ui::GridTableView *view() const { return page()->findChild<TFrameQGrid *>()->cxGridFrameQGridDBTableView1; }
    Data::Query *rows() const { return page()->CameraFrame()->CameraModule->QueryIPCameraGeneral; }

    // Types into the grid's cell of the field on that row of the grid and leaves the cell (or,
    // with `leave` false, leaves it open).
    void typeIntoCell(int row, const char *field, const QString &text, bool leave = true)
    {
        Ui::GridColumn *column = view()->findColumnByFieldName(QLatin1String(field));
        ASSERT_TRUE(column);
        QTableView *table = view()->table();
        const QModelIndex cell = table->model()->index(row, int(view()->columns().indexOf(column)));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        table->setFocus();
        table->setCurrentIndex(cell);
        table->edit(cell);
        QCoreApplication::processEvents();
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_TRUE(editor);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        if (leave)
            QTest::keyClick(editor, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }

    void addCameras(const QStringList &names)
    {
        for (const QString &name : names)
            addCamera(name, {{QStringLiteral("device_type"), 5}, {QStringLiteral("url"), QStringLiteral("http://127.0.0.1:9/video")}});
    }

    std::unique_ptr<TFrameSettings> window;
};

} // namespace

TEST_F(CameraSettingsPageTest, TheHintAndTheViewsOffsetFollowWhetherThereIsACamera)
{
    TFrameSettingsRVMedia *shown = openPage();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(window->ActionFileNew->isVisible() && window->ActionFileSave->isVisible() && window->ActionFileDelete->isVisible() &&
                window->ActionFileCancel->isVisible());
    EXPECT_FALSE(shown->dxLayoutGroupHint->isVisible());
    EXPECT_EQ(shown->dxLayoutGroupCameraView->offsetTop(), 16);
    EXPECT_FALSE(shown->dxFormattedLabelHelp->text().contains(QLatin1String("[URL"))) << "no address is shipped";

    window->ActionFileNew->trigger();
    window->ActionFileSave->trigger();
    EXPECT_EQ(scalar(QStringLiteral("SELECT name FROM ip_camera_general")).toString(), QStringLiteral("Camera1"));
    EXPECT_EQ(shown->CameraFrame()->Views.size(), 1u);
    EXPECT_TRUE(shown->dxLayoutGroupHint->isVisible());
    EXPECT_EQ(shown->dxLayoutGroupCameraView->offsetTop(), 8);

    // The page's columns: captions, the password masked, the scale list of this computer.
    Ui::GridColumn *password = view()->findColumnByFieldName(QStringLiteral("password"));
    ASSERT_TRUE(password && password->repositoryItem);
    EXPECT_EQ(password->caption, QStringLiteral("Password"));
    EXPECT_EQ(password->repositoryItem->echoMode, QLineEdit::Password);
    EXPECT_EQ(view()->findColumnByFieldName(QStringLiteral("scale_name"))->caption, QStringLiteral("Scale Name"));
    EXPECT_TRUE(view()->findColumnByFieldName(QStringLiteral("enabled"))->showsCheckBox());
}

TEST_F(CameraSettingsPageTest, ASavedPasswordShowsMaskedAndASiteCanLinkTheUrlGenerator)
{
    QSettings site(TDMFolderUtils().GetSettingsFolder() + QStringLiteral("/FrameSettingsRVMedia_settings.ini"), QSettings::IniFormat);
    site.setValue(QStringLiteral("Help/URLGeneratorAddress"), QStringLiteral("https://cameras.example.org/models"));
    site.sync();
    addCamera(QStringLiteral("Gate"), {{QStringLiteral("device_type"), 5}, {QStringLiteral("password"), QStringLiteral("s3cret")}});
    TFrameSettingsRVMedia *shown = openPage();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->dxFormattedLabelHelp->text().contains(QLatin1String("[URL=\"https://cameras.example.org/models\"]")));
    const QString cell = view()->displayText(0, view()->findColumnByFieldName(QStringLiteral("password")));
    EXPECT_FALSE(cell.contains(QLatin1String("s3cret")));
    EXPECT_EQ(cell.size(), 8);
}

TEST_F(CameraSettingsPageTest, RenamingACameraAndSavingKeepsTheGridOnItsRowWhileTheViewsAreRebuilt)
{
    addCameras({QStringLiteral("Camera1"), QStringLiteral("Camera2"), QStringLiteral("Camera3")});
    openPage();
    ASSERT_EQ(rows()->recordCount(), 3);
    typeIntoCell(1, "name", QStringLiteral("Weighbridge"));
    window->ActionFileSave->trigger();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ip_camera_general WHERE name = 'Weighbridge'")).toInt(), 1);
    EXPECT_EQ(rows()->fieldByName(QStringLiteral("name"))->asString(), QStringLiteral("Weighbridge")) << "the grid stays on the renamed row";
    QStringList viewNames;
    for (const auto &cameraView : page()->CameraFrame()->Views)
        viewNames << cameraView->Camera->objectName();
    EXPECT_TRUE(viewNames.contains(QStringLiteral("Weighbridge"))) << viewNames.join(',').toStdString();
}

// A name that another camera has is refused in the list's words, its field by the column's
// caption and the value named, not in the camera file's (it goes to the log); the row has its
// old name back.
TEST_F(CameraSettingsPageTest, ANameAnotherCameraHasIsRefusedInTheListsWords)
{
    addCameras({QStringLiteral("Camera1"), QStringLiteral("Camera2")});
    openPage();
    ASSERT_EQ(rows()->recordCount(), 2);
    const qsizetype told = answerer->texts().size();
    typeIntoCell(1, "name", QStringLiteral("Camera1"));
    window->ActionFileSave->trigger();
    EXPECT_EQ(answerer->texts().mid(told), QStringList{QStringLiteral("The record was not saved: another record already has Name \"Camera1\".")});
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ip_camera_general WHERE name = 'Camera2'")).toInt(), 1);
}

// A change the camera file refuses, made with the window's buttons: told once in the file's own
// words, the file keeps what it had, the list shows the cameras as the file has them, and once the
// file takes changes again the same steps store it.
TEST_F(CameraSettingsPageTest, AChangeTheFileRefusesIsToldOnceAndTheListShowsTheCamerasAsStored)
{
    addCameras({QStringLiteral("Camera1"), QStringLiteral("Camera2")});
    openPage(false);
    const auto stored = [&](const char *sql) { return scalar(QLatin1String(sql)).toString(); };
    const auto exec = [&](const QString &sql) {
        QSqlQuery query(probe());
        EXPECT_TRUE(query.exec(sql)) << sql.toStdString();
    };
    const auto describe = [&] {
        rows()->first();
        typeIntoCell(0, "description", QStringLiteral("Inbound lane"));
        window->ActionFileSave->trigger();
    };
    const char *descriptions = "SELECT description FROM ip_camera_general WHERE name = 'Camera1'";
    const char *names = "SELECT group_concat(name, ',') FROM (SELECT name FROM ip_camera_general ORDER BY name)";
    const struct {
        const char *name;
        const char *table, *change;
        std::function<void()> act;
        const char *query, *storedAfter;
        int shownRows;
    } cases[] = {
        {"a typed description, then Save", "ip_camera_general", "UPDATE", describe, descriptions, "Inbound lane", 2},
        {"New", "ip_camera_general", "INSERT", [&] { window->ActionFileNew->trigger(); }, names, "Camera1,Camera2,Camera3", 2},
        {"Delete", "ip_camera_general", "DELETE", [&] { rows()->last(); window->ActionFileDelete->trigger(); }, names, "Camera1,Camera2", 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString was = stored(c.query);
        exec(FileRefusesSql(c.table, c.change));
        const qsizetype before = answerer->texts().size();
        c.act();
        const QStringList told = answerer->texts().mid(before);
        ASSERT_EQ(told.size(), 1) << told.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(told.first().contains(QStringLiteral("the file keeps ip_camera_general as it is"))) << told.first().toStdString();
        EXPECT_EQ(stored(c.query).toStdString(), was.toStdString()) << "the file keeps what it had";
        EXPECT_FALSE(rows()->updatesPending()) << "nothing left that a later save would store unasked";
        EXPECT_EQ(rows()->recordCount(), c.shownRows) << "the cameras as the file has them";
        EXPECT_EQ(view()->table()->model()->rowCount(), c.shownRows);
        if (QLatin1String(c.change) == QLatin1String("UPDATE"))
            EXPECT_EQ(rows()->fieldByName(QStringLiteral("description"))->asString(), was) << "the row as stored";

        exec(FileTakesAgainSql(c.table, c.change));
        c.act();
        EXPECT_EQ(answerer->texts().mid(before + 1).join(QStringLiteral(" | ")).toStdString(), "") << "nothing more is told";
        EXPECT_EQ(stored(c.query).toStdString(), c.storedAfter) << "stored once the file takes it";
    }
}

// The camera file held by another program (another copy of this one saving its cameras), the
// same steps with the window's buttons: told once at once in the words of the other device pages,
// the file keeps what it had, a typed edit stays as typed with Save live, a New or a Delete is
// undone; once the file is free the same button stores it.
TEST_F(CameraSettingsPageTest, AFileAnotherProgramHoldsIsToldAsOnTheOtherDevicePagesAndTheSameButtonStoresOnceItIsFree)
{
    addCameras({QStringLiteral("Camera1"), QStringLiteral("Camera2")});
    openPage(false);
    const auto stored = [&](const char *sql) { return scalar(QLatin1String(sql)).toString(); };
    const auto exec = [&](const char *sql) {
        QSqlQuery query(probe());
        EXPECT_TRUE(query.exec(QLatin1String(sql))) << sql;
    };
    const char *descriptions = "SELECT description FROM ip_camera_general WHERE name = 'Camera1'";
    const char *names = "SELECT group_concat(name, ',') FROM (SELECT name FROM ip_camera_general ORDER BY name)";
    const QString saved = QStringLiteral("The camera settings file is in use by another program; nothing was saved. Try again.");
    const QString deleted = QStringLiteral("The camera settings file is in use by another program; nothing was deleted. Try again.");
    const struct {
        const char *name;
        std::function<void()> act, again;
        QString told;
        const char *query, *storedAfter;
        std::function<void()> shownMeanwhile;
    } cases[] = {
        {"a typed description, then Save",
         [&] {
             rows()->first();
             typeIntoCell(0, "description", QStringLiteral("Inbound lane"));
             window->ActionFileSave->trigger();
         },
         [&] {
             EXPECT_TRUE(window->ActionFileSave->isEnabled()) << "Save is live while the edit waits";
             window->ActionFileSave->trigger();
         },
         saved, descriptions, "Inbound lane",
         [&] {
             EXPECT_EQ(rows()->fieldByName(QStringLiteral("description"))->asString(), QStringLiteral("Inbound lane")) << "what was typed stays";
             EXPECT_TRUE(rows()->updatesPending()) << "to be saved";
             EXPECT_EQ(rows()->recordCount(), 2);
         }},
        {"New", [&] { window->ActionFileNew->trigger(); }, [&] { window->ActionFileNew->trigger(); }, saved, names, "Camera1,Camera2,Camera3",
         [&] {
             EXPECT_EQ(rows()->recordCount(), 2) << "no camera the file does not have";
             EXPECT_EQ(view()->table()->model()->rowCount(), 2);
             EXPECT_EQ(rows()->state(), Data::DatasetState::Browse);
         }},
        {"Delete", [&] { rows()->last(); window->ActionFileDelete->trigger(); }, [&] { rows()->last(); window->ActionFileDelete->trigger(); },
         deleted, names, "Camera1,Camera2",
         [&] {
             EXPECT_EQ(rows()->recordCount(), 3) << "the camera stays in the list";
             EXPECT_EQ(view()->table()->model()->rowCount(), 3);
             EXPECT_FALSE(rows()->updatesPending());
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString was = stored(c.query);
        exec("BEGIN EXCLUSIVE");
        const qsizetype before = answerer->texts().size();
        QElapsedTimer stall;
        stall.start();
        c.act();
        EXPECT_LT(stall.elapsed(), 1000) << "the window waited for the file";
        EXPECT_EQ(answerer->texts().mid(before).join(QStringLiteral(" | ")).toStdString(), c.told.toStdString());
        EXPECT_EQ(stored(c.query).toStdString(), was.toStdString()) << "the file keeps what it had";
        c.shownMeanwhile();

        exec("COMMIT");
        c.again();
        EXPECT_EQ(answerer->texts().mid(before + 1).join(QStringLiteral(" | ")).toStdString(), "") << "nothing more is told";
        EXPECT_EQ(stored(c.query).toStdString(), c.storedAfter) << "stored once the file is free";
        EXPECT_FALSE(rows()->updatesPending());
    }
}

// An edit typed while the file is held, then New (which posts it first) and Delete: each click
// told once in its own words, no camera made or deleted, and the edit stays typed through both,
// to be saved once the file is free.
TEST_F(CameraSettingsPageTest, AnEditTheHeldFileRefusedStaysTypedThroughARefusedNewAndDelete)
{
    addCameras({QStringLiteral("Camera1"), QStringLiteral("Camera2")});
    openPage(false);
    QSqlQuery hold(probe());
    ASSERT_TRUE(hold.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    const qsizetype before = answerer->texts().size();
    rows()->first();
    typeIntoCell(0, "description", QStringLiteral("Inbound lane"));
    window->ActionFileNew->trigger();
    rows()->last();
    window->ActionFileDelete->trigger();
    EXPECT_EQ(answerer->texts().mid(before).join(QStringLiteral(" | ")).toStdString(),
              "The camera settings file is in use by another program; nothing was saved. Try again. | "
              "The camera settings file is in use by another program; nothing was deleted. Try again.");
    EXPECT_EQ(rows()->recordCount(), 2);
    rows()->first();
    EXPECT_EQ(rows()->fieldByName(QStringLiteral("description"))->asString(), QStringLiteral("Inbound lane")) << "the edit stays typed";
    ASSERT_TRUE(hold.exec(QStringLiteral("COMMIT")));
    window->ActionFileSave->trigger();
    EXPECT_EQ(answerer->texts().size(), before + 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT description FROM ip_camera_general WHERE name = 'Camera1'")).toString(), QStringLiteral("Inbound lane"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM ip_camera_general")).toInt(), 2);
}

// The grid's own Post after the held file refused a typed edit: the edit stays pending and the
// grid's Post and Cancel stay live for it. Once the file is free, Post stores it; Cancel drops it
// and the row reads as stored.
TEST_F(CameraSettingsPageTest, TheGridsOwnPostAndCancelStayLiveForAnEditTheHeldFileRefused)
{
    addCameras({QStringLiteral("Camera1")});
    openPage(false);
    const auto button = [&](const char *name) { return view()->findChild<QToolButton *>(QLatin1String(name)); };
    const struct {
        const char *name;
        const char *button;
    } cases[] = {{"Post", "ButtonPost"}, {"Cancel", "ButtonCancel"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString typed = QStringLiteral("Typed for %1").arg(QLatin1String(c.name));
        QSqlQuery hold(probe());
        ASSERT_TRUE(hold.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        const qsizetype before = answerer->texts().size();
        Ui::GridColumn *column = view()->findColumnByFieldName(QStringLiteral("description"));
        ASSERT_NO_FATAL_FAILURE(typeIntoCell(0, "description", typed, false));
        ASSERT_TRUE(button("ButtonPost") && button("ButtonPost")->isEnabled());
        QTest::mouseClick(button("ButtonPost"), Qt::LeftButton);
        EXPECT_EQ(answerer->texts().mid(before),
                  QStringList{QStringLiteral("The camera settings file is in use by another program; nothing was saved. Try again.")});
        EXPECT_EQ(view()->displayText(0, column), typed) << "what was typed stays";
        EXPECT_TRUE(button("ButtonPost")->isEnabled()) << "Post stays live for it";
        EXPECT_TRUE(button("ButtonCancel")->isEnabled());

        ASSERT_TRUE(hold.exec(QStringLiteral("COMMIT")));
        QTest::mouseClick(button(c.button), Qt::LeftButton);
        EXPECT_EQ(answerer->texts().size(), before + 1) << answerer->texts().mid(before + 1).join(QStringLiteral(" | ")).toStdString();
        const QString stored = QLatin1String(c.button) == QLatin1String("ButtonPost") ? typed : QStringLiteral("Typed for Post");
        EXPECT_EQ(scalar(QStringLiteral("SELECT description FROM ip_camera_general WHERE name = 'Camera1'")).toString(), stored);
        EXPECT_EQ(view()->displayText(0, column), stored) << "the row as stored";
        EXPECT_FALSE(rows()->updatesPending());
        EXPECT_FALSE(button("ButtonPost")->isEnabled()) << "nothing left to post";
        EXPECT_FALSE(button("ButtonCancel")->isEnabled());
    }
}

TEST_F(CameraSettingsPageTest, LeavingThePageWhileARowIsEditedStoresTheRow)
{
    addCameras({QStringLiteral("Camera1")});
    openPage();
    typeIntoCell(0, "description", QStringLiteral("Inbound lane"));
    ASSERT_TRUE(rows()->isEditing());
    window->dxNavBar1ItemSignaturePad->click();
    EXPECT_FALSE(page());
    EXPECT_EQ(scalar(QStringLiteral("SELECT description FROM ip_camera_general WHERE name = 'Camera1'")).toString(), QStringLiteral("Inbound lane"));
}

TEST_F(CameraSettingsPageTest, DeleteAsksOnlyWhenTheDataSourceSaysSoNewStoresACameraCancelUndoesAnEdit)
{
    struct Case {
        bool confirm;
        Ui::MsgDlgBtn answer;
        int left;
        bool questions;
    };
    for (const Case &c : {Case{false, Ui::mbOK, 1, false}, Case{true, Ui::mbCancel, 2, true}, Case{true, Ui::mbOK, 1, true}}) {
        SCOPED_TRACE(testing::Message() << "confirm " << c.confirm << " answer " << int(c.answer));
        window.reset();
        forgetCameraFile();
        addCameras({QStringLiteral("Camera1"), QStringLiteral("Camera2")});
        answerer->setButton(c.answer);
        openPage(c.confirm);
        const qsizetype told = answerer->texts().size();
        window->ActionFileDelete->trigger();
        EXPECT_EQ(answerer->texts().mid(told), c.questions ? QStringList{"Delete record?"} : QStringList());
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ip_camera_general")).toInt(), c.left);
        EXPECT_EQ(page()->CameraFrame()->Views.size(), size_t(c.left));
    }
    // New stores the new camera at once, under the first free name; Cancel undoes an edit.
    window->ActionFileNew->trigger();
    EXPECT_EQ(rows()->state(), Data::DatasetState::Browse);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ip_camera_general WHERE name = 'Camera1'")).toInt(), 1);
    EXPECT_EQ(page()->CameraFrame()->Views.size(), 2u);
    typeIntoCell(0, "description", QStringLiteral("Typed and dropped"));
    ASSERT_TRUE(rows()->isEditing());
    window->ActionFileCancel->trigger();
    EXPECT_EQ(rows()->state(), Data::DatasetState::Browse);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ip_camera_general WHERE description = 'Typed and dropped'")).toInt(), 0);
}

// A site clicks the cell once and types: the editor opens with the first key, and every key
// typed is stored.
TEST_F(CameraSettingsPageTest, TypingOnAClickedCellStartsItsEditorWithTheKeyTyped)
{
    addCameras({QStringLiteral("Camera1")});
    openPage();
    const struct {
        const char *field;
        QString typed;
    } cells[] = {
        {"url", QStringLiteral("http://127.0.0.1:38027/video")},
        {"description", QStringLiteral("Inbound lane")},
    };
    for (const auto &cell : cells) {
        Ui::GridColumn *column = view()->findColumnByFieldName(QLatin1String(cell.field));
        ASSERT_TRUE(column) << cell.field;
        QTableView *table = view()->table();
        const QModelIndex index = table->model()->index(0, int(view()->columns().indexOf(column)));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        table->scrollTo(index);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(index).center());
        QCoreApplication::processEvents();
        // Key by key, to whatever holds the keyboard: the grid first, then the editor it opens.
        for (const QChar c : cell.typed)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        window->ActionFileSave->trigger();
        EXPECT_EQ(scalar(QStringLiteral("SELECT %1 FROM ip_camera_general WHERE name = 'Camera1'").arg(QLatin1String(cell.field))).toString().toStdString(),
                  cell.typed.toStdString())
            << cell.field;
    }
}

namespace {

// Whether the view of that camera on the page says the words while it shows no picture (empty:
// it shows the camera's pictures).
bool Says(const TVdRVCameraView &view, const QString &words)
{
    return WaitFor([&] { return view.View->idleText() == words && (!words.isEmpty() || view.HasCurrentPicture()); }, 20000);
}

} // namespace

// The page as a site opens it to check its cameras: each enabled camera that answers live with
// its switch on, without a click; the others say why they show nothing, in the site's words.
// Enabled ticked in the grid starts that camera, and a switch clicked off says so.
TEST_F(CameraSettingsPageTest, OpensWithTheEnabledCamerasLiveAndTheOthersSayingWhy)
{
    addHttpCamera(QStringLiteral("Gate"), 3, QStringLiteral("#c02020"));
    addHttpCamera(QStringLiteral("Yard"), 3, QStringLiteral("#2020c0"), {{QStringLiteral("enabled"), 0}});
    // Nothing listens on the discard port of this computer.
    addCamera(QStringLiteral("Exit"), {{QStringLiteral("device_type"), 5}, {QStringLiteral("url"), QStringLiteral("http://127.0.0.1:9/video")},
                                       {QStringLiteral("enabled"), 1}});
    openPage();
    ASSERT_EQ(page()->CameraFrame()->Views.size(), 3u);
    const auto viewOf = [this](const QString &name) -> TVdRVCameraView & {
        for (const auto &cameraView : page()->CameraFrame()->Views)
            if (cameraView->Camera->objectName() == name)
                return *cameraView;
        throw std::runtime_error("no view of " + name.toStdString());
    };
    const struct {
        const char *camera;
        bool switchedOn;
        QString says;
    } opened[] = {
        {"Gate", true, QString()},
        {"Yard", false, QStringLiteral("Camera disabled")},
        // Refused from the start, it is lost once the start's grace is over, as the status bar
        // tells it.
        {"Exit", true, TVdRVCameraView::LostText()},
    };
    for (const auto &row : opened) {
        SCOPED_TRACE(row.camera);
        TVdRVCameraView &cameraView = viewOf(QLatin1String(row.camera));
        EXPECT_EQ(cameraView.OnOffSwitch->isChecked(), row.switchedOn);
        EXPECT_TRUE(Says(cameraView, row.says)) << "it says \"" << cameraView.View->idleText().toStdString() << "\"";
    }

    // Enabled ticked on Yard's row, as the site clicks its box: the views are made again and
    // Yard's shows its camera.
    Ui::GridColumn *enabled = view()->findColumnByFieldName(QStringLiteral("enabled"));
    ASSERT_TRUE(enabled);
    QTableView *table = view()->table();
    int yardRow = -1;
    for (int row = 0; row < table->model()->rowCount(); ++row)
        if (view()->displayText(row, view()->findColumnByFieldName(QStringLiteral("name"))) == QLatin1String("Yard"))
            yardRow = row;
    ASSERT_GE(yardRow, 0);
    const QModelIndex box = table->model()->index(yardRow, int(view()->columns().indexOf(enabled)));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    table->scrollTo(box);
    // Where the style draws the cell's box.
    QStyleOptionViewItem cell;
    cell.initFrom(table->viewport());
    cell.rect = table->visualRect(box);
    cell.features |= QStyleOptionViewItem::HasCheckIndicator;
    cell.displayAlignment = Qt::Alignment(table->model()->data(box, Qt::TextAlignmentRole).toInt());
    const QRect tick = table->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &cell, table);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, tick.center());
    QCoreApplication::processEvents();
    ASSERT_TRUE(WaitFor([this] { return scalar(QStringLiteral("SELECT enabled FROM ip_camera_general WHERE name = 'Yard'")).toInt() == 1; }, 5000))
        << "the click stored no Enabled";
    EXPECT_TRUE(viewOf(QStringLiteral("Yard")).OnOffSwitch->isChecked());
    EXPECT_TRUE(Says(viewOf(QStringLiteral("Yard")), QString())) << "it says \"" << viewOf(QStringLiteral("Yard")).View->idleText().toStdString() << "\"";

    // The operator switches Gate off on its view.
    TVdRVCameraView &gate = viewOf(QStringLiteral("Gate"));
    ASSERT_TRUE(Says(gate, QString()));
    QTest::mouseClick(gate.OnOffSwitch.data(), Qt::LeftButton);
    EXPECT_FALSE(gate.Active);
    EXPECT_TRUE(Says(gate, QStringLiteral("Camera off")));
}
