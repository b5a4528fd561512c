#pragma once

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "Cameras/Data/DMRVMedia.h"
#include "Cameras/Screens/FrameIPCamera.h"
#include "Cameras/Screens/VdRVCameraView.h"
#include "Platform/Ui/Controls/ToggleSwitch.h"
#include "Platform/Video/Camera.h"
#include "Platform/Video/CameraView.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "support/Fakes/CameraSimulator.h"

// The cameras of a site's scale, in the camera file of the program's data folder, as the site
// defines them on the Camera page, and what their views show.
namespace SiteCameras {

// Defines a camera of the stream's address on this computer, enabled and taking pictures at
// both weighings.
inline void Define(const QString &url, const QString &name)
{
    {
        TDMRVMedia makesTheTable;
    }
    {
        QSqlDatabase cameras = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("site-cameras"));
        cameras.setDatabaseName(QDir(TDMFolderUtils().GetDataFolder()).filePath(QStringLiteral("ip-camera-settings.sqlite")));
        ASSERT_TRUE(cameras.open());
        QSqlQuery add(cameras);
        add.prepare(QStringLiteral("INSERT INTO ip_camera_general (name, device_type, url, enabled, capture_operation, description) "
                                   "VALUES (?, 5, ?, 1, 3, ?)"));
        add.addBindValue(name);
        add.addBindValue(url);
        add.addBindValue(name);
        ASSERT_TRUE(add.exec()) << add.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("site-cameras"));
}

// Cameras of the simulator, each on one of its own: "Gate", "Yard" and "Exit", up to the count.
inline void DefineOnSimulators(std::vector<std::unique_ptr<CameraSimulator>> &simulators, size_t count)
{
    static const QStringList names{QStringLiteral("Gate"), QStringLiteral("Yard"), QStringLiteral("Exit")};
    while (simulators.size() < count) {
        simulators.push_back(std::make_unique<CameraSimulator>(QStringList{QStringLiteral("--http-listen"), QStringLiteral("0"), QStringLiteral("--no-label")}));
        ASSERT_TRUE(simulators.back()->running());
        ASSERT_NO_FATAL_FAILURE(Define(simulators.back()->httpUrl(), names.at(qsizetype(simulators.size() - 1))));
    }
}

// The faults of camera views that are not live with their switch on, once their cameras have had
// the time to answer.
inline QStringList NotLive(const TFrameIPCamera *frame, size_t count, const QString &place)
{
    if (frame->Views.size() != count)
        return {place + QStringLiteral(": %1 camera views of %2 cameras").arg(frame->Views.size()).arg(count)};
    QStringList faults;
    for (const auto &view : frame->Views) {
        if (!view->OnOffSwitch || !view->OnOffSwitch->isChecked())
            faults << place + QStringLiteral(": the switch of %1 is off").arg(view->Camera->objectName());
        else if (!QTest::qWaitFor([&view] { return view->HasCurrentPicture(); }, 20000))
            faults << place + QStringLiteral(": %1 shows no picture, it says \"%2\"").arg(view->Camera->objectName(), view->View->idleText());
    }
    return faults;
}

} // namespace SiteCameras
