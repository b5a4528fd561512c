#pragma once

#include <QPointer>

#include "MasterData/Editors/Base/FrameEditor.h"

class QCheckBox;
class QComboBox;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QLabel;
class QLineEdit;
class QMimeData;
class QPushButton;
class QSpinBox;
class TDMFolderUtils;
class TDMTicketPrinter;
class TDMTicketSettings;

// The page on which the ticket printers are defined: one row per ticket table, computer and
// printer, edited on four tabs (printer and page, Ticket Format, PDF writer, barcoding) beside
// the grid and inspector of the record editor. Controls that no column is bound to (the
// "Page modifications" caption box, the PDF sub-folder boxes, the example folder) follow the row;
// a Ticket Format file dropped on the page, or saved under another name in the designer, becomes
// the row's file, pending until the user saves.
//
// The page owns its ticket printer module, folder utilities and ticket settings, and opens the
// rows itself. Make it with Ui::Create.
class TFrameEditorTicketPrinter : public TFrameEditor {
    Q_OBJECT
public:
    explicit TFrameEditorTicketPrinter(QWidget *owner = nullptr);
    ~TFrameEditorTicketPrinter() override;
    void AfterConstruction() override;

    // The example caption: "[B]" + the row's PDF folder for a ticket of now + "[/B]".
    void UpdatePDFFolderExample();
    // The example caption of the file name format: the name a ticket's PDF file gets, in words
    // the user reads, not the format's own.
    void UpdatePDFFileNameExample();
    // Takes a Ticket Format file for the row, as a drop does: a valid layout replaces the row's
    // path and file name (pending); anything else puts the previous ones back.
    void TakeDroppedFile(const QString &path);
    // The single local file that drag data carries; empty for two or more files, a remote URL or
    // other data.
    static QString DroppedFile(const QMimeData *data);
    // While the page is shown it takes files dragged onto it from the file manager.
    void DragAcceptFiles(bool accept);

    // "Printer"
    QComboBox *cxDBLookupComboBoxPrinterName;
    QLineEdit *cxDBTextEditPrinterDescription;
    QComboBox *cxDBLookupComboBoxTableName;
    Ui::MarkupLabel *dxFormattedLabelTicketOperation1;
    QComboBox *cxDBLookupComboBoxTicketOperation;
    Ui::MarkupLabel *dxFormattedLabelTicketOperation2;
    QCheckBox *cxDBCheckBoxEnabled;
    QCheckBox *cxDBCheckBoxPreview;
    Ui::LayoutGroup *dxLayoutGroupPageModifications;
    QComboBox *cxDBLookupComboBoxPrintMode;
    QSpinBox *cxDBSpinEditTicketCopies;
    Ui::LayoutItem *dxLayoutItemPerPage;
    QComboBox *cxDBLookupComboBoxPrintOnSheet;
    QSpinBox *cxDBSpinEditTicketNumOfPages;
    Ui::LayoutItem *dxLayoutItemTicketNumOfPages;
    QComboBox *cxDBLookupComboBoxOrientation;
    Ui::LayoutGroup *dxLayoutGroupHiddenPageModifications;
    QCheckBox *cxDBCheckBoxEnablePageModifications;
    QComboBox *cxDBLookupComboBoxPaperName;
    Ui::LayoutItem *dxLayoutItemPaperName;
    Ui::LayoutGroup *dxLayoutGroupPaperSource;
    QComboBox *cxDBLookupComboBoxBin1;
    QCheckBox *cxDBCheckBoxBin1Enabled;
    QComboBox *cxDBLookupComboBoxBin2;
    QCheckBox *cxDBCheckBoxBin2Enabled;
    // "Ticket Format"
    QLineEdit *cxDBButtonEditReportFileName;
    QPushButton *cxButtonReportDesigner;
    // "PDF Writer"
    QCheckBox *cxDBCheckBoxExportToPDF;
    Ui::LayoutGroup *pdfWriterSettingsGroup;
    QLineEdit *cxDBButtonEditExportFolder;
    QCheckBox *cxCheckBoxIncludeComputerName;
    QCheckBox *cxCheckBoxIncludePrinterDescription;
    QCheckBox *cxCheckBoxIncludeCustomerID;
    QCheckBox *cxCheckBoxIncludeTableDescription;
    QCheckBox *cxCheckBoxIncludeTicketDate;
    QComboBox *cxDBComboBoxSubFolderFormat;
    Ui::LayoutItem *dxLayoutLabeledItemPDFFolder;
    Ui::MarkupLabel *dxLayoutLabeledItemPDFFolderLabel;
    QLineEdit *cxDBTextEditExportFileNameFormat;
    Ui::MarkupLabel *dxLayoutLabeledItemPDFFileNameLabel;
    Ui::MarkupLabel *dxFormattedLabel2;
    Ui::LayoutGroup *afterPdfWrittenGroup;
    QCheckBox *cxDBCheckBoxExportOpenDoc;
    QCheckBox *cxDBCheckBoxPDFEmail;
    // "Barcoding"
    QLabel *cxDBLabelDescription;
    Ui::MarkupLabel *dxFormattedLabel1;
    QCheckBox *cxDBCheckBoxBarCodeOnly;
    Ui::MarkupLabel *dxFormattedLabel3;
    QLabel *dxLayoutImageItemBarcode1;

public slots:
    void dxLayoutGroupPageModificationsCheckBoxStateChanged();
    void ActionReportDesignerExecute();
    void cxDBButtonEditReportFileNameMouseEnter();
    void cxDBButtonEditExportFolderEnter();
    void cxCheckBoxIncludeComputerNamePropertiesChange();
    void cxCheckBoxIncludePrinterDescriptionPropertiesChange();
    void cxCheckBoxIncludeCustomerNamePropertiesChange();
    void cxCheckBoxIncludeTableDescriptionPropertiesChange();
    void cxCheckBoxIncludeTicketDatePropertiesChange();

protected:
    void DataSourceFrameEditorStateChange() override;
    void DataSourceFrameEditorDataChange(Data::Field *field) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void createPrinterTab(Ui::LayoutGroup *tabs);
    void createTicketFormatTab(Ui::LayoutGroup *tabs);
    void createPdfWriterTab(Ui::LayoutGroup *tabs);
    void createBarcodingTab(Ui::LayoutGroup *tabs);
    void connectControls();
    void bindEditItems();
    QLineEdit *addButtonEdit(Ui::LayoutGroup *group, const QString &name, const QString &caption, const QString &fieldName,
                             Ui::EditRepositoryItem *item);
    QSpinBox *addSpinEdit(Ui::LayoutGroup *group, const QString &name, const QString &caption, const QString &fieldName);

    // The rules of a changed column, and of a changed row.
    void columnChanged(Data::Field *field);
    void rowChanged();
    void enableByPrinterLists();
    void showPageCount();
    void enablePdfSettings();
    void showPageModificationsFromRow();
    void showSubFoldersFromRow();
    void sendReportFileNameToEditors();
    void subFolderBoxChanged(int bit, QCheckBox *box);
    bool isValidDroppedLayout(const QString &fileName);
    QString rowText(const char *column) const;

    TDMFolderUtils *FDMFolderUtils = nullptr;
    TDMTicketPrinter *FDMTicketPrinter = nullptr;
    TDMTicketSettings *FDMTicketSettings = nullptr;
    // Set while the data-change handler is detached from the data source (its own writes do not
    // come back to it); held by a scoped guard.
    bool FDataChangeDetached = false;
};
