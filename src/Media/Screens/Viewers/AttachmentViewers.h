#pragma once

#include "Media/AttachmentViews.h"

class QWidget;
namespace Data { class DataSource; }
namespace Ui { class DBNavigator; }

// Makes the image and attachment windows the viewers that ShowImageViewer and
// ShowAttachmentViewer show.
void InstallAttachmentViewers();

// The navigator both viewers show: rows are added with Append, which asks for the picture or
// file, so typing a row in (Insert, Edit) is not offered, nor paging, bookmarks or the filter.
Ui::DBNavigator *MakeViewerNavigator(QWidget *parent, Data::DataSource *source);
