/*
 * Drives the camera data module as its screens would, through append, edit, post, cancel and
 * locate on its dataset, and then reads the camera table with plain SQL to see what reached the
 * file. Rows, scales and devices are set up before the module that should see them is built. Where
 * a message is expected, a DialogAnswerer exists before the step that raises it and keeps its
 * text. Inner blocks end one module's life before the next reads the same file.
 */
#include <QDir>
#include <QScopeGuard>

#include "CameraFixture.h"
#include "Devices/Scale/DMScaleSettings.h"
#include "Cameras/Data/DMIPCameraSettings.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Security/SecretProtection.h"
#include "support/Operator/Dialogs.h"
#include "support/Fakes/FakeVideoDevices.h"

namespace {

class CameraModule : public CameraFixture {
protected:
    Data::Field *field(TDMRVMedia &module, const char *name) { return module.QueryIPCameraGeneral->fieldByName(QLatin1String(name)); }

    // The settings object lives only for this call, so a module built afterwards finds the scales
    // already configured.
    void addScales(const QStringList &names)
    {
        TDMScaleSettings scales;
        for (const QString &name : names)
            scales.EnsureScale(name);
    }
};

TEST_F(CameraModule, NewStoresACameraWithItsDefaultsAtOnce)
{
    TDMRVMedia module;
    module.QueryIPCameraGeneral->append();
    EXPECT_EQ(module.QueryIPCameraGeneral->state(), Data::DatasetState::Browse) << "the row is posted before anything is typed";
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ip_camera_general")).toInt(), 1);
    // In SQL, || yields NULL as soon as one operand is NULL, so this single comparison also proves
    // that none of the six columns was left empty.
    EXPECT_EQ(scalar(QStringLiteral("SELECT name || '/' || description || '/' || device_type || '/' || video_format || '/' || "
                                    "video_resolution || '/' || capture_operation FROM ip_camera_general"))
                  .toString(),
              QStringLiteral("Camera1/Camera1/0/0/0/3"));
    EXPECT_TRUE(scalar(QStringLiteral("SELECT enabled FROM ip_camera_general")).isNull()) << "a new camera is not in use";
    EXPECT_TRUE(scalar(QStringLiteral("SELECT scale_name FROM ip_camera_general")).isNull()) << "no scale is configured";
    // The stored NULL reads as false through the module.
    EXPECT_FALSE(module.GetEnabled());
}

TEST_F(CameraModule, ANewCameraTakesTheFirstFreeNameExactly)
{
    struct Case {
        QStringList stored;
        QString expected;
    };
    // The cases are a gap in the middle, a name that differs only in case and so leaves Camera1
    // free, and a gap at the start.
    const QList<Case> cases = {
        {{"Camera1", "Camera3"}, "Camera2"},
        {{"camera1"}, "Camera1"},
        {{"Camera2"}, "Camera1"},
    };
    for (const Case &c : cases) {
        // Each case needs an empty camera file: the old one is removed, the named connection to it
        // closed, and tableMade cleared so that the table counts as not yet made.
        QFile::remove(cameraFile());
        QSqlDatabase::database(QStringLiteral("camera-probe")).close();
        tableMade = false;
        for (const QString &name : c.stored)
            addCamera(name, {});
        TDMRVMedia module;
        module.QueryIPCameraGeneral->append();
        EXPECT_EQ(module.GetCameraName(), c.expected) << c.stored.join(',').toStdString();
        // In the second case camera1 is stored as well, so a count of 1 holds only because the
        // comparison tells the two spellings apart.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ip_camera_general WHERE name = '%1'").arg(c.expected)).toInt(), 1);
    }
}

TEST_F(CameraModule, WithEveryNameTakenTheRowWaitsForOne)
{
    addCamera(QStringLiteral("Camera1"), {});
    // The recursion starts at 2 and adds one while i is below 255, giving 2 to 255: 254 rows,
    // which with Camera1 make 255.
    QSqlQuery fill(probe());
    fill.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 255) "
                             "INSERT INTO ip_camera_general (name) SELECT 'Camera' || i FROM n"));
    ASSERT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ip_camera_general")).toInt(), 255);
    DialogAnswerer answerer;
    TDMRVMedia module;
    module.QueryIPCameraGeneral->append();
    EXPECT_EQ(module.QueryIPCameraGeneral->state(), Data::DatasetState::Insert) << "the row is neither posted nor cancelled";
    // Only the stem is filled in, without a number, for the user to complete.
    EXPECT_EQ(module.GetCameraName(), QStringLiteral("Camera"));
    ASSERT_EQ(answerer.texts().size(), 1);
    EXPECT_EQ(answerer.texts().first(),
              QStringLiteral("The application was unable to generate a unique Camera Name.\n\nYou will need to provide a unique Name."));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ip_camera_general")).toInt(), 255);
    // The row is still in Insert here; cancelling keeps the module from being destroyed with an
    // unfinished row.
    module.QueryIPCameraGeneral->cancel();
}

TEST_F(CameraModule, OnlyTheOneConfiguredScaleFillsTheScaleName)
{
    addScales({QStringLiteral("Scale 1")});
    {
        // This append also stores Camera1, which is why the module below, with two scales
        // configured, gets Camera2.
        TDMRVMedia module;
        module.QueryIPCameraGeneral->append();
        EXPECT_EQ(module.GetScaleName(), QStringLiteral("Scale 1"));
    }
    addScales({QStringLiteral("Scale 2")});
    TDMRVMedia module;
    module.QueryIPCameraGeneral->append();
    EXPECT_EQ(module.GetCameraName(), QStringLiteral("Camera2"));
    EXPECT_TRUE(field(module, "scale_name")->isNull()) << "with two scales the camera belongs to every scale";
}

TEST_F(CameraModule, TheDeviceFieldsFollowEachOther)
{
    // Gate Cam is at index 0 and Yard Cam at 1; the index checks below rest on this order.
    FakeVideoDevices devices({QStringLiteral("Gate Cam"), QStringLiteral("Yard Cam")});
    TDMRVMedia module;
    module.QueryIPCameraGeneral->append();
    Data::Dataset *rows = module.QueryIPCameraGeneral;
    // The device editor keeps the list on the device the user picks.
    Data::MemTable *list = module.Settings()->FDMemTableVideoDevice;
    list->locate(QStringLiteral("Description"), QStringLiteral("Yard Cam"));
    // The append has already posted the row, so it must be put back into edit before its fields
    // can change.
    rows->edit();
    // Naming a device moves device_type from its default 0 to 1 and takes the index from the
    // device list.
    field(module, "video_device")->setAsString(QStringLiteral("Yard Cam"));
    EXPECT_EQ(module.GetDeviceType(), 1);
    EXPECT_EQ(module.GetVideoDeviceIndex(), 1);
    // The link works in reverse too: going back to type 0 empties the device name and resets the
    // index to -1.
    field(module, "device_type")->setAsInteger(0);
    EXPECT_TRUE(field(module, "video_device")->isNull());
    EXPECT_EQ(module.GetVideoDeviceIndex(), -1);
    field(module, "video_device")->setAsString(QStringLiteral("Gate Cam"));
    // With the list on Gate Cam, index 0, the -1 expected after the clear cannot have come from
    // the list's position.
    list->first();
    field(module, "video_device")->clear();
    EXPECT_EQ(module.GetVideoDeviceIndex(), -1);
    rows->post();
    // A NULL would read as 0 here, so -1 shows that the value itself was stored.
    EXPECT_EQ(scalar(QStringLiteral("SELECT video_device_index FROM ip_camera_general")).toInt(), -1);
}

TEST_F(CameraModule, APasswordRestsProtectedAndReachesTheCameraInClear)
{
    {
        TDMRVMedia module;
        module.QueryIPCameraGeneral->append();
        module.QueryIPCameraGeneral->edit();
        field(module, "password")->setAsString(QStringLiteral("Gate-7s3cret"));
        module.QueryIPCameraGeneral->post();
        EXPECT_EQ(module.GetPassword(), QStringLiteral("Gate-7s3cret"));
    }
    const QString stored = scalar(QStringLiteral("SELECT password FROM ip_camera_general")).toString();
    EXPECT_TRUE(Sys::IsProtectedSecret(stored)) << stored.toStdString();
    EXPECT_FALSE(stored.contains(QStringLiteral("Gate-7s3cret")));

    // This row gets its password straight in the table, unprotected; the module must return such a
    // value unchanged.
    addCamera(QStringLiteral("Camera9"), {{QStringLiteral("password"), QStringLiteral("typed-in-clear")}});
    TDMRVMedia module;
    module.LocateCamera(QStringLiteral("Camera1"));
    EXPECT_EQ(module.GetPassword(), QStringLiteral("Gate-7s3cret"));
    module.LocateCamera(QStringLiteral("CAMERA9"));
    EXPECT_EQ(module.GetCameraName(), QStringLiteral("Camera9")) << "the name is located without regard to case";
    EXPECT_EQ(module.GetPassword(), QStringLiteral("typed-in-clear"));
}

TEST_F(CameraModule, AChangeTheFileRefusesIsShownAndUndone)
{
    addCamera(QStringLiteral("Camera1"), {{QStringLiteral("url"), QStringLiteral("http://a/video")}});
    addCamera(QStringLiteral("Camera2"), {{QStringLiteral("url"), QStringLiteral("http://b/video")}});
    DialogAnswerer answerer;
    int posted = 0;
    QAction afterPost;
    QObject::connect(&afterPost, &QAction::triggered, [&] { ++posted; });
    TDMRVMedia module;
    // The action is attached before the post, since its trigger is what the counter records.
    module.AfterPostAction = &afterPost;
    module.LocateCamera(QStringLiteral("Camera2"));
    module.QueryIPCameraGeneral->edit();
    field(module, "name")->setAsString(QStringLiteral("Camera1"));
    module.QueryIPCameraGeneral->post();
    ASSERT_EQ(answerer.texts().size(), 1);
    EXPECT_EQ(answerer.texts().first(), QStringLiteral("The record was not saved: another record already has Name \"Camera1\"."));
    EXPECT_EQ(posted, 1) << "the host hears of the post all the same";
    EXPECT_FALSE(module.QueryIPCameraGeneral->updatesPending());
    // Finding the row under its old name and reading the b address, not Camera1's a address, shows
    // that the rename was undone on the right row.
    module.LocateCamera(QStringLiteral("Camera2"));
    EXPECT_EQ(module.GetURL(), QStringLiteral("http://b/video")) << "the row has its old values back";
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ip_camera_general")).toInt(), 2);
}

// An upgrade of the camera table met while another program holds the file's write lock (another
// copy of this one saving its cameras): the opening is refused in the site's words and the script
// is left to run at the next opening, which upgrades the table once the file is free.
TEST_F(CameraModule, AnUpgradeTheHeldFileRefusesRunsAtTheNextOpening)
{
    addCamera(QStringLiteral("Gate"), {{QStringLiteral("url"), QStringLiteral("http://gate/video")}});
    const QString schema = dataFolder + QStringLiteral("/SQLite/ip-camera-settings.sqlite/Schema/");
    const QString script = schema + QStringLiteral("ip_camera_general_Alter.sql");
    {
        // The block closes the file, so the script is completely written before a module looks for
        // it.
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("ALTER TABLE ip_camera_general ADD COLUMN lane_note VARCHAR(40);\n");
    }
    // Runs even when an ASSERT leaves the test early, and matches any extension because a script
    // that has run no longer has its .sql name.
    auto cleanUp = qScopeGuard([&] {
        for (const QString &name : QDir(schema).entryList({QStringLiteral("ip_camera_general_Alter.*")}))
            QFile::remove(schema + name);
    });
    QSqlQuery hold(probe());
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without waiting for a first write, and
    // holds it until the COMMIT below.
    ASSERT_TRUE(hold.exec(QStringLiteral("BEGIN IMMEDIATE")));
    DialogAnswerer answerer;
    try {
        // The refusal arrives as an exception from the constructor, so the next line is reached
        // only if the opening wrongly succeeded.
        TDMRVMedia module;
        ADD_FAILURE() << "the cameras were read from a file that kept its upgrade out";
    } catch (const VdError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("The camera settings file is in use by another program; the settings were not read. Try again."));
    }
    EXPECT_TRUE(QFile::exists(script)) << "the upgrade waits for the next opening";
    // A busy file must not be recorded as a failed script.
    EXPECT_FALSE(QFile::exists(schema + QStringLiteral("ip_camera_general_Alter.error")));
    ASSERT_TRUE(hold.exec(QStringLiteral("COMMIT")));

    TDMRVMedia module;
    EXPECT_TRUE(module.QueryIPCameraGeneral->findField(QStringLiteral("lane_note"))) << "the table is upgraded";
    EXPECT_EQ(module.GetCameraName(), QStringLiteral("Gate"));
    EXPECT_FALSE(QFile::exists(script)) << "and the script put aside as run";
    // Covers both openings: the refusal was thrown, not shown in a dialog, and the upgrade ran
    // silently.
    EXPECT_TRUE(answerer.texts().isEmpty()) << answerer.texts().join(QStringLiteral(" | ")).toStdString();
}

} // namespace
