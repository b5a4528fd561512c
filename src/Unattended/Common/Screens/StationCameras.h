#pragma once

class TFrameIPCamera;
class TFrameUnattendedKiosk;

// The cameras of this computer's scale in a station's status area: shown in the camera's place
// without their view controls and group frames, the list read and every camera on; and let go of
// before the station goes, so that the camera frame outlives the layout that showed it.
class TStationCameras {
public:
    static void Show(TFrameUnattendedKiosk &kiosk, TFrameIPCamera *camera);
    static void Release(TFrameUnattendedKiosk &kiosk, TFrameIPCamera *camera);
};
