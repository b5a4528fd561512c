#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace Data {
class Dataset;
class Field;
} // namespace Data
namespace Video {
class CameraControl;
}

// One local camera of the web camera frame: its live control and the name of its device. The
// entry frees its control; the control's layout item may have freed it already.
class TVdDevExCameraControl : public QObject {
    Q_OBJECT
public:
    // The control is made with `owner` as its parent widget.
    explicit TVdDevExCameraControl(QWidget *owner);
    ~TVdDevExCameraControl() override;

    // Whether the camera runs (is switched on).
    bool GetActive() const;
    // Stores the current frame, a third of its size, as JPEG into the named field when the data
    // set has it as a blob field; the row is left in edit state for the caller to post.
    void CaptureToField(Data::Dataset *dataSet, const QString &fieldName);
    void CaptureToBlobField(Data::Field *blobField);
    // The same picture as JPEG bytes; empty when the camera shows nothing.
    QByteArray CaptureJpeg() const;

    QPointer<Video::CameraControl> CameraControl;
    QString DeviceName;
};

// A picture from a camera into a blob field: scaled by num/den, JPEG, the row put into edit
// state and not posted. A missing or non-blob field, or no picture, changes nothing.
void StoreCameraPicture(Video::CameraControl *camera, Data::Field *blobField, int num, int den);
