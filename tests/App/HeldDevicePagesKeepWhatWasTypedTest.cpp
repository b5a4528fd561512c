// A device settings page left while another program holds its file: what the operator typed is
// refused by the file and told once, and it is not lost with the page. Coming back (from another
// page of the settings, or to the Settings tile from the start screen) shows it as typed with
// Save live, and Save stores it once the file is free.
#include <QComboBox>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <functional>

#include "Cameras/Data/DMIPCameraSettings.h"
#include "Cameras/Data/DMRVMedia.h"
#include "Cameras/Screens/FrameIPCamera.h"
#include "Cameras/Screens/FrameSettingsRVMedia.h"
#include "Devices/Readers/DMCardReader2.h"
#include "Devices/Readers/DMCardReader2Settings.h"
#include "Devices/Scale/DMScale.h"
#include "Devices/Scale/DMScaleSettings.h"
#include "Devices/Screens/FrameSettingsCardReader2.h"
#include "Devices/Screens/FrameSettingsScale.h"
#include "Grids/Screens/FrameQGrid.h"
#include "Platform/Ui/Grid/GridColumn.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "ProgramOnANewSite.h"
#include "Settings/Window/FrameSettings.h"
#include "support/SqliteFileLock.h"

namespace {

// A device page of the Settings tile, and the one value the test types into it.
struct TypedPage {
    const char *name;
    Ui::NavBarItem *TFrameSettings::*link;
    const char *subject; // as the refusal names the file
    std::function<QString(QWidget *)> file;
    // What the site set up before: the device the value is typed for.
    std::function<void(QWidget *)> prepare;
    // Types the value key by key into the page's widget, and leaves the typing open.
    std::function<void(QWidget *, const QString &)> type;
    std::function<QString(QWidget *)> shown;
    // The page's Save, among the buttons the window shows below the page (not only in its frame).
    std::function<QToolButton *(QWidget *)> save;
    const char *stored; // the value as the file keeps it
    const char *typed;
};

// The ways the operator leaves the page and comes back to it.
enum class Leave { ToAnotherPage, TheTile };

QToolButton *buttonNamed(QWidget *within, const char *name)
{
    for (QToolButton *button : within->findChildren<QToolButton *>(QLatin1String(name)))
        if (button->isVisible())
            return button;
    return nullptr;
}

QToolButton *buttonReading(QWidget *within, const char *caption)
{
    for (QToolButton *button : within->findChildren<QToolButton *>())
        if (button->isVisible() && button->text() == QLatin1String(caption))
            return button;
    return nullptr;
}

void typeInto(QLineEdit *line, const QString &text)
{
    line->setFocus();
    line->selectAll();
    QTest::keyClicks(line, text);
}

Ui::GridTableView *cameraGrid(QWidget *frame)
{
    return frame->findChild<TFrameQGrid *>()->cxGridFrameQGridDBTableView1;
}

int cameraColumn(QWidget *frame, const char *field)
{
    Ui::GridTableView *grid = cameraGrid(frame);
    return int(grid->columns().indexOf(grid->findColumnByFieldName(QLatin1String(field))));
}

class HeldDevicePagesKeepWhatWasTyped : public testing::Test, public ProgramOnANewSite {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startProgram());
        settle();
    }
    void TearDown() override { stopProgram(); }

    static QString read(const QString &file, const char *sql)
    {
        const QString name = QStringLiteral("typed-value-read-back");
        QString value = QStringLiteral("(nothing)");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(file);
            QSqlQuery query(db);
            if (db.open() && query.exec(QLatin1String(sql)) && query.next())
                value = query.value(0).toString();
            query = QSqlQuery();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        return value;
    }
};

const TypedPage pages[] = {
    {"scale", &TFrameSettings::dxNavBar1ItemScale, "scale settings",
     [](QWidget *frame) { return qobject_cast<TFrameSettingsScale *>(frame)->GetScaleModule()->GetSettings()->SettingsFileName(); },
     [](QWidget *) {},
     [](QWidget *frame, const QString &text) { typeInto(qobject_cast<TFrameSettingsScale *>(frame)->devicePortName->lineEdit(), text); },
     [](QWidget *frame) { return qobject_cast<TFrameSettingsScale *>(frame)->devicePortName->currentText(); },
     [](QWidget *frame) { return buttonReading(frame, "Save"); }, "SELECT port_name FROM scale_port WHERE name = 'Scale1'",
     "/dev/ttyPit7"},
    {"card reader", &TFrameSettings::dxNavBar1ItemCardReader, "card reader settings",
     [](QWidget *frame) { return qobject_cast<TFrameSettingsCardReader2 *>(frame)->GetCardReader()->GetSettings()->SettingsFilePath(); },
     [](QWidget *) {},
     [](QWidget *frame, const QString &text) { typeInto(qobject_cast<TFrameSettingsCardReader2 *>(frame)->dxLayoutItemPortName->lineEdit(), text); },
     [](QWidget *frame) { return qobject_cast<TFrameSettingsCardReader2 *>(frame)->dxLayoutItemPortName->currentText(); },
     [](QWidget *frame) { return buttonNamed(frame, "cxDBNavigator1Post"); }, "SELECT port_name FROM port WHERE name = 'CardReader1'",
     "/dev/ttyGate7"},
    {"camera", &TFrameSettings::dxNavBar1ItemRVMedia, "camera settings",
     [](QWidget *frame) { return qobject_cast<TFrameSettingsRVMedia *>(frame)->CameraFrame()->CameraModule->Settings()->SettingsFileName(); },
     // The site's first camera, made with the grid's own Insert.
     [](QWidget *frame) {
         if (cameraGrid(frame)->table()->model()->rowCount() == 0)
             QTest::mouseClick(buttonNamed(cameraGrid(frame), "ButtonInsert"), Qt::LeftButton);
     },
     [](QWidget *frame, const QString &text) {
         QTableView *table = cameraGrid(frame)->table();
         const QModelIndex cell = table->model()->index(0, cameraColumn(frame, "description"));
         table->setFocus();
         table->setCurrentIndex(cell);
         table->edit(cell);
         QCoreApplication::processEvents();
         auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
         ASSERT_NE(editor, nullptr) << "the cell opens for typing";
         editor->selectAll();
         QTest::keyClicks(editor, text);
     },
     [](QWidget *frame) { return cameraGrid(frame)->displayText(0, cameraGrid(frame)->findColumnByFieldName(QStringLiteral("description"))); },
     // The grid's own Post, not only the window's Save.
     [](QWidget *shown) { return buttonNamed(shown->findChild<TFrameQGrid *>()->cxGridFrameQGridDBTableView1, "ButtonPost"); },
     "SELECT description FROM ip_camera_general WHERE name = 'Camera1'", "Inbound lane"},
};

TEST_F(HeldDevicePagesKeepWhatWasTyped, LeavingAPageWhileItsFileIsHeldKeepsTheTypedValueForSaveOnceFree)
{
    TFrameSettings *settings = openSettings();
    ASSERT_NE(settings, nullptr);
    for (const TypedPage &page : pages) {
        for (const Leave leave : {Leave::ToAnotherPage, Leave::TheTile}) {
            SCOPED_TRACE(testing::Message() << page.name << (leave == Leave::ToAnotherPage ? ", to another page" : ", the tile"));
            const QString typed = QString::fromLatin1(page.typed) + (leave == Leave::ToAnotherPage ? QStringLiteral("A") : QStringLiteral("B"));
            chooseSettingsLink(settings, settings->*page.link);
            ASSERT_NE(settings->PageFrame(), nullptr);
            page.prepare(settings->PageFrame());
            settle();
            const QString file = page.file(settings->PageFrame());
            const QString was = read(file, page.stored);
            ASSERT_NE(was, QStringLiteral("(nothing)")) << file.toStdString();

            SqliteFileLock other(file);
            ASSERT_TRUE(other.held());
            form->activateWindow();
            QApplication::setActiveWindow(form);
            ASSERT_NO_FATAL_FAILURE(page.type(settings->PageFrame(), typed));
            const qsizetype before = answers->texts().size();
            if (leave == Leave::ToAnotherPage) {
                chooseSettingsLink(settings, settings->dxNavBar1ItemGeneralAbout);
            } else {
                clickNavItem(form->dxNavBar1ItemHome);
                settle();
                ASSERT_EQ(form->dxTileControl1->activeDetailItem(), nullptr) << "the start screen";
            }
            EXPECT_EQ(answers->texts().mid(before).join(QStringLiteral(" | ")).toStdString(),
                      QStringLiteral("The %1 file is in use by another program; nothing was saved. Try again.").arg(QLatin1String(page.subject)).toStdString())
                << "told once as the page goes";

            if (leave == Leave::ToAnotherPage) {
                chooseSettingsLink(settings, settings->*page.link);
            } else {
                settings = openSettings();
                ASSERT_NE(settings, nullptr);
            }
            QWidget *back = settings->PageFrame();
            ASSERT_NE(back, nullptr) << answers->texts().mid(before + 1).join(QStringLiteral(" | ")).toStdString();
            EXPECT_EQ(answers->texts().mid(before + 1).join(QStringLiteral(" | ")).toStdString(), "") << "nothing told on coming back";
            EXPECT_EQ(page.shown(back), typed) << "the typed value is back";
            QToolButton *save = page.save(settings->cxPageControl1->currentWidget());
            ASSERT_NE(save, nullptr);
            EXPECT_TRUE(save->isEnabled()) << "Save is live for it";

            other.release();
            EXPECT_EQ(read(file, page.stored), was) << "nothing was saved";
            QTest::mouseClick(save, Qt::LeftButton);
            settle();
            EXPECT_EQ(answers->texts().mid(before + 1).join(QStringLiteral(" | ")).toStdString(), "") << "nothing more is told";
            EXPECT_EQ(read(file, page.stored), typed) << "stored once the file is free";
            EXPECT_FALSE(save->isEnabled()) << "nothing left to save";
            EXPECT_EQ(page.shown(settings->PageFrame()), typed);
        }
    }
}

} // namespace
