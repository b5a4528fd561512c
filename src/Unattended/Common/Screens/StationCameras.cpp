/*
 * Places a camera frame in the kiosk's layout item for it and later takes it out again without
 * deleting it.
 */
#include "Unattended/Common/Screens/StationCameras.h"

#include <QAction>

#include "Cameras/Screens/FrameIPCamera.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Unattended/Common/Screens/FrameUnattendedKiosk.h"

void TStationCameras::Show(TFrameUnattendedKiosk &kiosk, TFrameIPCamera *camera)
{
    kiosk.dxLayoutItemIPCamera->setCaptionVisible(false);
    kiosk.dxLayoutItemIPCamera->replaceControl(camera);
    kiosk.dxLayoutItemIPCamera->setVisible(true);
    camera->ShowViewControls = false;
    camera->ShowGroupFrames = false;
    camera->ActionCamerasRefresh->trigger();
    camera->ActionCameraAllOn->trigger();
}

void TStationCameras::Release(TFrameUnattendedKiosk &kiosk, TFrameIPCamera *camera)
{
    kiosk.dxLayoutItemIPCamera->replaceControl(nullptr);
    // With no parent, the frame is no longer deleted along with the station's widgets; whoever
    // holds the pointer has to.
    camera->setParent(nullptr);
}
