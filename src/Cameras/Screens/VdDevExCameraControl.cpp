/*
 * Holds one live camera control and turns its current frame into a JPEG, returned as bytes or
 * written into a blob field. Both ways use one helper and the same 1/3 scale, so they give the
 * same kind of picture. The layout may free the control first; a null control then counts as off
 * and gives no picture.
 */
#include "Cameras/Screens/VdDevExCameraControl.h"

#include <QWidget>

#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Video/CameraControl.h"
#include "Platform/Video/Snapshot.h"

namespace {

QByteArray cameraPictureJpeg(Video::CameraControl *camera, int num, int den)
{
    return camera ? Video::JpegBytes(Video::ScaledSnapshot(camera->capture(), num, den)) : QByteArray();
}

} // namespace

void StoreCameraPicture(Video::CameraControl *camera, Data::Field *blobField, int num, int den)
{
    if (!camera || !blobField || blobField->dataType() != Data::FieldType::Blob)
        return;
    const QByteArray jpeg = cameraPictureJpeg(camera, num, den);
    // A camera that shows nothing has no picture to give; the field keeps what it holds.
    if (jpeg.isEmpty())
        return;
    // Reached only with a picture in hand, so a camera that shows nothing never puts the row into
    // edit state.
    Data::Dataset *rows = blobField->dataSet();
    if (!rows->isEditing())
        rows->edit();
    blobField->setValue(jpeg);
}

TVdDevExCameraControl::TVdDevExCameraControl(QWidget *owner)
{
    CameraControl = new Video::CameraControl(owner);
}

TVdDevExCameraControl::~TVdDevExCameraControl()
{
    // Null if the layout item has freed the control already, which delete accepts.
    delete CameraControl.data();
}

bool TVdDevExCameraControl::GetActive() const
{
    return CameraControl && CameraControl->isActive();
}

void TVdDevExCameraControl::CaptureToField(Data::Dataset *dataSet, const QString &fieldName)
{
    if (!dataSet)
        return;
    Data::Field *field = dataSet->findField(fieldName);
    if (field && field->dataType() == Data::FieldType::Blob)
        CaptureToBlobField(field);
}

void TVdDevExCameraControl::CaptureToBlobField(Data::Field *blobField)
{
    StoreCameraPicture(CameraControl, blobField, 1, 3);
}

QByteArray TVdDevExCameraControl::CaptureJpeg() const
{
    return cameraPictureJpeg(CameraControl, 1, 3);
}
