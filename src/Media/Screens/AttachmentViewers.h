#pragma once

#include "Media/AttachmentViews.h"

// Makes the image and attachment windows the viewers that ShowImageViewer and
// ShowAttachmentViewer show.
void InstallAttachmentViewers();
