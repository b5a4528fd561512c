#pragma once

#include <functional>

#include "Shell/FrameLayout.h"

class QAction;
class QBuffer;
class QPdfDocument;
class QPdfView;

namespace Data {
class DataSource;
class Dataset;
class Field;
} // namespace Data
namespace Ui {
class DBNavigator;
class Grid;
class GridTableView;
class ImageList;
class LayoutGroup;
} // namespace Ui

// The documents stored with the chosen tickets: a grid of the attachment rows, the PDF of the
// current row below it and a navigator that appends a row by asking for its file. A row is
// opened only through the owner's open (SetOpenAttachment), never from the path it names: that
// path is where some computer once loaded the file from.
class TFrameLayoutDBAttachmentViewer : public TFrameLayout {
    Q_OBJECT
public:
    explicit TFrameLayoutDBAttachmentViewer(QWidget *owner = nullptr);
    ~TFrameLayoutDBAttachmentViewer() override;

    void SetDataSet(Data::Dataset *dataset);
    // How the current row is opened; unset, rows are not opened.
    void SetOpenAttachment(std::function<void()> open) { FOpenAttachment = std::move(open); }
    void LoadPdf(Data::Field *blobField);
    void LoadPdfFromDataSet();

    Data::DataSource *DataSource1;
    // The attachments grid.
    Ui::Grid *cxGrid1;
    // The attachments, one row each.
    Ui::GridTableView *cxGrid1DBTableView1;
    Ui::LayoutGroup *dxLayoutGroupPdf;
    // Shows the PDF document.
    QPdfView *dxPDFViewer1;
    // Moves through the records shown and edits them.
    Ui::DBNavigator *cxDBNavigator1;
    // The small icons of the frame's buttons.
    Ui::ImageList *cxImageList1;
    QAction *ActionAttachmentView;
    QAction *ActionAttachmentSave;

public slots:
    void DataSource1StateChange();
    void DataSource1DataChange(Data::Field *field);
    void cxGrid1DBTableView1DblClick();
    void ActionAttachmentViewExecute();
    void ActionAttachmentSaveExecute();

private:
    Data::Dataset *dataSet() const;
    void fillFromChosenFile();
    void clearPdf();
    void addRowButtons();

    std::function<void()> FOpenAttachment;
    QPdfDocument *FDocument;
    QBuffer *FPdfBytes;
    bool FInserting = false;
};
