#include "Media/AttachmentViews.h"

void ShowImageViewer(Data::Dataset *dataset, const QString &imageFieldName)
{
    TImageViewerWindow::call(dataset, imageFieldName);
}

void ShowAttachmentViewer(Data::Dataset *dataset, const std::function<void()> &openAttachment)
{
    TAttachmentViewerWindow::call(dataset, openAttachment);
}

void ShowItemImagesWindow(Data::Dataset *dataset, const QString &imageFieldName)
{
    TItemImagesWindow::call(dataset, imageFieldName);
}
