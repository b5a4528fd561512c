#include <QElapsedTimer>
#include <QFile>
#include <QScrollArea>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStackedWidget>
#include <functional>
#include <gtest/gtest.h>

#include "App/ProgramStartup.h"
#include "Cameras/Data/DMRVMedia.h"
#include "Cameras/Screens/FrameIPCamera.h"
#include "Cameras/Screens/FrameSettingsRVMedia.h"
#include "Database/DatabaseFixture.h"
#include "Devices/Readers/DMCardReader2.h"
#include "Devices/Readers/DMCardReader2Settings.h"
#include "Devices/Readers/DMPortSettings.h"
#include "Devices/Scale/DMScale.h"
#include "Devices/Scale/DMScaleSettings.h"
#include "Devices/Screens/FrameSettingsCardReader2.h"
#include "Devices/Screens/FrameSettingsScale.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Navigation/NavBar.h"
#include "Settings/Window/FrameSettings.h"

namespace {

// A device page of the settings window whose file another program holds as the page is opened.
struct HeldPage {
    const char *name;
    const char *file; // in the data folder
    std::function<Ui::NavBarItem *(TFrameSettings *)> link;
    const char *subject;
    const char *seed;   // run on the file the page made at its first opening: devices the site set up
    const char *stored; // the file's devices, read back
    std::function<QString(QWidget *)> shown; // the devices the page shows, as `stored` reads them
};

// "name:description,..." of the rows of a device list, in their order.
QString namesOf(Data::Dataset *rows)
{
    QStringList names;
    for (int row = 0; row < rows->recordCount(); ++row)
        names << rows->valueAt(row, rows->fieldByName(QStringLiteral("name"))).toString() + QLatin1Char(':') +
                     rows->valueAt(row, rows->fieldByName(QStringLiteral("description"))).toString();
    return names.join(QLatin1Char(','));
}

class HeldDeviceFiles : public DatabaseFixture {
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        for (const char *file : {"/scale-settings.sqlite", "/cardreader2-settings.sqlite", "/ip-camera-settings.sqlite"})
            QFile::remove(dataFolder + QLatin1String(file));
    }
    void TearDown() override
    {
        window.reset();
        if (QSqlDatabase::contains(probeName)) {
            QSqlDatabase::database(probeName).close();
            QSqlDatabase::removeDatabase(probeName);
        }
        TFrameSettings::AdministratorCheck() = nullptr;
        DatabaseFixture::TearDown();
    }
    // The frame the window shows on its current page; none when the page could not be made.
    QWidget *shownFrame() const
    {
        auto *scroll = window->cxPageControl1->currentWidget()->findChild<QScrollArea *>(QString(), Qt::FindDirectChildrenOnly);
        return scroll ? scroll->widget() : nullptr;
    }
    // The other program: a connection of its own to the file.
    QSqlDatabase other(const QString &file)
    {
        if (!QSqlDatabase::contains(probeName)) {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), probeName);
            db.setDatabaseName(file);
            EXPECT_TRUE(db.open());
        }
        return QSqlDatabase::database(probeName);
    }
    void exec(const QString &file, const QString &sql)
    {
        QSqlQuery query(other(file));
        EXPECT_TRUE(query.exec(sql)) << sql.toStdString() << ": " << query.lastError().text().toStdString();
    }
    QString read(const QString &file, const QString &sql)
    {
        QSqlQuery query(other(file));
        return query.exec(sql) && query.next() ? query.value(0).toString() : QStringLiteral("(nothing)");
    }

    const QString probeName = QStringLiteral("held-device-file");
    std::unique_ptr<TFrameSettings> window;
};

// Opening a device page while another program holds its file (another copy of this one saving
// its devices): told once at once in the site's words, no page over a list the file did not
// give, the file as it was; clicking the link again once the file is free shows the devices, and
// leaving the page stores nothing.
TEST_F(HeldDeviceFiles, APageOpenedOnAHeldFileSaysTheSettingsWereNotReadAndTheLinkAgainShowsThem)
{
    const HeldPage pages[] = {
        {"scale", "/scale-settings.sqlite", [](TFrameSettings *w) { return w->dxNavBar1ItemScale; }, "scale settings",
         "UPDATE scale_general SET description = 'Pit scale'", "SELECT group_concat(name || ':' || description) FROM scale_general",
         [](QWidget *frame) {
             auto *page = qobject_cast<TFrameSettingsScale *>(frame);
             return page ? namesOf(page->GetScaleModule()->GetSettings()->QueryScaleGeneral) : QStringLiteral("(no scale page)");
         }},
        {"card reader", "/cardreader2-settings.sqlite", [](TFrameSettings *w) { return w->dxNavBar1ItemCardReader; }, "card reader settings",
         "UPDATE general SET description = 'Gate reader'", "SELECT group_concat(name || ':' || description) FROM general",
         [](QWidget *frame) {
             auto *page = qobject_cast<TFrameSettingsCardReader2 *>(frame);
             return page ? namesOf(page->GetCardReader()->GetSettings()->QueryGeneral) : QStringLiteral("(no card reader page)");
         }},
        {"camera", "/ip-camera-settings.sqlite", [](TFrameSettings *w) { return w->dxNavBar1ItemRVMedia; }, "camera settings",
         "INSERT INTO ip_camera_general (name, description, device_type, url) VALUES ('Gate', 'Gate lane', 5, 'http://127.0.0.1:9/video')",
         "SELECT group_concat(name || ':' || description) FROM ip_camera_general",
         [](QWidget *frame) {
             auto *page = qobject_cast<TFrameSettingsRVMedia *>(frame);
             return page ? namesOf(page->CameraFrame()->CameraModule->QueryIPCameraGeneral) : QStringLiteral("(no camera page)");
         }},
    };
    useFreshSqliteFile();
    connect();
    TFrameSettings::AdministratorCheck() = [] { return true; };
    RegisterSettingsPages();
    window.reset(Ui::Create<TFrameSettings>(nullptr));
    window->resize(1366, 768);
    window->show();
    for (const HeldPage &c : pages) {
        SCOPED_TRACE(c.name);
        const QString file = dataFolder + QLatin1String(c.file);
        Ui::NavBarItem *link = c.link(window.get());
        ASSERT_TRUE(link->isVisible());
        link->click();
        ASSERT_TRUE(shownFrame()) << "the page makes its file";
        window->dxNavBar1ItemGeneralAbout->click();
        exec(file, QLatin1String(c.seed));
        const QString was = read(file, QLatin1String(c.stored));
        ASSERT_TRUE(was.contains(QLatin1Char(':'))) << was.toStdString();

        exec(file, QStringLiteral("BEGIN EXCLUSIVE"));
        const qsizetype before = answerer->texts().size();
        QElapsedTimer stall;
        stall.start();
        link->click();
        EXPECT_LT(stall.elapsed(), 1500) << "the window waited for the file";
        EXPECT_EQ(answerer->texts().mid(before),
                  QStringList{QStringLiteral("The %1 file is in use by another program; the settings were not read. Try again.").arg(QLatin1String(c.subject))});
        EXPECT_EQ(shownFrame(), nullptr) << "no page over a list the file did not give";
        EXPECT_EQ(read(file, QLatin1String(c.stored)).toStdString(), was.toStdString()) << "the file as it was";

        exec(file, QStringLiteral("COMMIT"));
        link->click();
        EXPECT_EQ(answerer->texts().size(), before + 1) << answerer->texts().mid(before + 1).join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(c.shown(shownFrame()).toStdString(), was.toStdString()) << "the link again shows the devices";
        window->dxNavBar1ItemGeneralAbout->click();
        EXPECT_EQ(read(file, QLatin1String(c.stored)).toStdString(), was.toStdString()) << "leaving the page stores nothing";
        EXPECT_EQ(answerer->texts().size(), before + 1);
        QSqlDatabase::database(probeName).close();
        QSqlDatabase::removeDatabase(probeName);
    }
}

} // namespace
