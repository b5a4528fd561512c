#pragma once

#include <QString>
#include <functional>

#include "Platform/Ui/Core/ScreenHook.h"

namespace Data {
class Dataset;
}

// The modal viewers of the attachments of selected tickets, over a dataset the caller opened:
// edits go to that dataset, and a row still being inserted when the window closes is posted.
// An empty dataset is told first, and the window opens all the same. The screens install the
// viewers at start-up (InstallAttachmentViewers); without them nothing is shown.

// The pictures, one at a time, large, with a strip of thumbnails; the window "Images".
void ShowImageViewer(Data::Dataset *dataset, const QString &imageFieldName);
// The documents in a grid with a preview of PDF documents; the window "Attachments". Opening a
// row runs `openAttachment`, which opens the current row (the caller decides how).
void ShowAttachmentViewer(Data::Dataset *dataset, const std::function<void()> &openAttachment);

// The pictures of one sale item line in the window "Images" of 800 x 600, centred on the screen;
// an item without pictures opens an empty viewer, untold.
void ShowItemImagesWindow(Data::Dataset *dataset, const QString &imageFieldName);

using TItemImagesWindow = Ui::ScreenHook<struct TItemImagesWindowTag, void(Data::Dataset *, const QString &)>;
using TImageViewerWindow = Ui::ScreenHook<struct TImageViewerWindowTag, void(Data::Dataset *, const QString &)>;
using TAttachmentViewerWindow =
    Ui::ScreenHook<struct TAttachmentViewerWindowTag, void(Data::Dataset *, const std::function<void()> &)>;
