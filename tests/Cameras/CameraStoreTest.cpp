/*
 * Checks which file the camera settings store picks and which lists it offers. The path tests
 * steer that choice through the command line, the environment and the current folder, which belong
 * to the whole process, so they are set before the choice is asked for. The list tests open a
 * store and walk its in-memory tables by their cursors, with the video device list filled only on
 * request.
 */
#include <QDir>
#include <QTemporaryDir>

#include "CameraFixture.h"
#include "Cameras/Data/DMIPCameraSettings.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "support/Fakes/FakeVideoDevices.h"
#include "support/Fakes/GStreamerRegistry.h"

namespace {

using CameraStore = CameraFixture;

// Reads through the list's own cursor, so the caller's position is lost: it stands on the first
// row afterwards. An empty list gives an empty result.
QList<int> idsOf(Data::MemTable *list)
{
    QList<int> ids;
    for (list->first(); !list->eof(); list->next())
        ids << list->fieldByName(QStringLiteral("ID"))->asInteger();
    list->first();
    return ids;
}

TEST_F(CameraStore, ASettingsFolderWithoutTheFileLeavesItInTheDataFolder)
{
    QTemporaryDir other;
    // Set before the store is made, because opening it already settles on a file and creates it.
    Sys::SetCommandLineArguments({QStringLiteral("vendrel"), QStringLiteral("-settings-folder"), other.path()});
    TDMIPCameraSettings store;
    EXPECT_EQ(store.SettingsFileName(), cameraFile());
    EXPECT_TRUE(QFile::exists(cameraFile())) << "opening makes the file";
    EXPECT_FALSE(QFile::exists(QDir(other.path()).filePath(QStringLiteral("ip-camera-settings.sqlite"))));
}

TEST_F(CameraStore, AFileInTheSettingsFolderOrTheCurrentFolderWins)
{
    QTemporaryDir site;
    const QString siteFile = QDir(site.path()).filePath(QStringLiteral("ip-camera-settings.sqlite"));
    // An empty file is enough: only its presence decides the choice, and no store opens it here.
    QFile(siteFile).open(QIODevice::WriteOnly);
    // A reference to the environment in the switch is expanded first.
    qputenv("SITE", site.path().toUtf8());
    Sys::SetCommandLineArguments({QStringLiteral("vendrel"), QStringLiteral("-settings-folder"), QStringLiteral("%SITE%")});
    EXPECT_EQ(TDMIPCameraSettings::ChooseSettingsFileName(), siteFile);

    Sys::SetCommandLineArguments({QStringLiteral("vendrel")});
    const QString before = QDir::currentPath();
    // The current folder is process-wide, so it is put back before the last check, which expects
    // the data folder again.
    QDir::setCurrent(site.path());
    EXPECT_EQ(TDMIPCameraSettings::ChooseSettingsFileName().toStdString(), siteFile.toStdString());
    QDir::setCurrent(before);
    EXPECT_EQ(TDMIPCameraSettings::ChooseSettingsFileName(), cameraFile());
    qunsetenv("SITE");
}

TEST_F(CameraStore, AFileThatCannotBeOpenedNamesTheFile)
{
    // A folder where the file should be cannot be opened as one.
    QDir().mkpath(cameraFile());
    try {
        TDMIPCameraSettings store;
        ADD_FAILURE() << "a folder opened as the file";
    } catch (const VdError &error) {
        EXPECT_TRUE(error.message().contains(cameraFile())) << error.message().toStdString();
    }
    QDir(cameraFile()).removeRecursively();
}

TEST_F(CameraStore, TheListsOfferWhatTheEditorsPickFrom)
{
    TDMIPCameraSettings store;
    // The order counts as well as the values, and the IDs have a gap: 2 and 3 are not offered.
    EXPECT_EQ(idsOf(store.FDMemTableIPDeviceType), QList<int>({0, 1, 4, 5}));
    EXPECT_EQ(idsOf(store.FDMemTableVideoFormat), QList<int>({0, 1}));
    EXPECT_EQ(idsOf(store.FDMemTableCaptureOperation), QList<int>({1, 2, 3}));
    Data::MemTable *resolutions = store.FDMemTableVideoResolution;
    resolutions->last();
    EXPECT_EQ(resolutions->fieldByName(QStringLiteral("Description"))->asString(), QStringLiteral("1900x1280"));
    EXPECT_EQ(resolutions->recordCount(), 7);
    store.FDMemTableIPDeviceType->first();
    EXPECT_EQ(store.FDMemTableIPDeviceType->fieldByName(QStringLiteral("Description"))->asString(), QStringLiteral("IP Camera"));
}

TEST_F(CameraStore, TheVideoDevicesAreThoseOfThisComputer)
{
    {
        // This store is gone before the fake devices are put in place, so the two halves share no
        // list.
        TDMIPCameraSettings store;
        EXPECT_EQ(store.LoadVideoDevices(), 0) << "this computer has no video device";
        EXPECT_TRUE(store.FDMemTableVideoDevice->isEmpty());
    }
    FakeVideoDevices devices({QStringLiteral("Gate Cam"), QStringLiteral("Yard Cam")});
    TDMIPCameraSettings store;
    EXPECT_EQ(store.LoadVideoDevices(), 2);
    Data::MemTable *list = store.FDMemTableVideoDevice;
    list->last();
    // IDs count from zero, so the second of two devices has ID 1.
    EXPECT_EQ(list->fieldByName(QStringLiteral("ID"))->asInteger(), 1);
    EXPECT_EQ(list->fieldByName(QStringLiteral("Description"))->asString(), QStringLiteral("Yard Cam"));
    // Rows added to the old ones would make this 4.
    EXPECT_EQ(store.LoadVideoDevices(), 2) << "a reload replaces the list";
}

} // namespace
