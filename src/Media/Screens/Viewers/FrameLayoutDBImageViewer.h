#pragma once

#include "Shell/FrameLayout.h"

class QAction;
class QActionGroup;
class QLabel;
class QMenu;

namespace Data {
class DataSource;
class Dataset;
class Field;
} // namespace Data
namespace Ui {
class DBImage;
class DBNavigator;
class Grid;
class GridColumn;
class GridLayoutView;
class LayoutItem;
} // namespace Ui

// The pictures stored with the chosen tickets, one at a time, large, in one of five fit modes,
// with its ticket, size, type and date under it, a strip of thumbnails of all of them and a
// navigator whose Append offers the ways to a new picture: paste, a file or a web camera.
class TFrameLayoutDBImageViewer : public TFrameLayout {
    Q_OBJECT
public:
    explicit TFrameLayoutDBImageViewer(QWidget *owner = nullptr);
    ~TFrameLayoutDBImageViewer() override;

    void SetDataSet(Data::Dataset *dataset, const QString &imageFieldName);
    void BeforeDestruction() override;

    Data::DataSource *DataSource1;
    // The chosen picture, large.
    Ui::DBImage *cxDBImage1;
    QLabel *cxDBLabelTicketNumber;
    Ui::LayoutItem *dxLayoutLabeledItemPictureSize;
    QLabel *cxDBLabelMimeType;
    QLabel *cxDBLabelLastModified;
    // The pictures grid.
    Ui::Grid *cxGrid1;
    Ui::GridLayoutView *imageCardView;
    Ui::GridColumn *cxGrid1DBLayoutView1Image;
    Ui::GridColumn *cxGrid1DBLayoutView1MimeType;
    // Moves through the records shown and edits them.
    Ui::DBNavigator *cxDBNavigator1;

    QAction *ActionImageFitModeNormal;
    QAction *ActionImageFitModeStretch;
    QAction *ActionImageFitModeProportional;
    QAction *ActionImageFitModeFit;
    QAction *ActionImageFitModeFill;
    QMenu *PopupMenuImageFitMode;

public slots:
    void cxDBImage1PropertiesCustomClick();
    void ActionImageFitModeNormalExecute();
    void ActionImageFitModeStretchExecute();
    void ActionImageFitModeProportionalExecute();
    void ActionImageFitModeFitExecute();
    void ActionImageFitModeFillExecute();
    void cxDBImage1PropertiesChange();
    void cxDBImage1PropertiesAssignPicture();
    void DataSource1StateChange();

private:
    void createFitModeActions();
    void showRowFacts();
    void setPictureSizeCaption(const QString &caption);

    QActionGroup *FFitModes;
    bool FInserting = false;
};
