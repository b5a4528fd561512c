#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class TModuleEventWindow;

namespace Data {
class DataSource;
class Dataset;
class Query;
} // namespace Data

namespace Report {
class Band;
class MailExportFilter;
class PageExportFilter;
class PdfExportFilter;
class ReportDataset;
class ReportEngine;
} // namespace Report

namespace Sys {
class IniFile;
struct WindowMessage;
} // namespace Sys

namespace Ui {
class ActionList;
class EditRepository;
class EditRepositoryItem;
class FileDialog;
} // namespace Ui


// The report runner behind the Reports page: a site's own layouts from the reports folder over
// the user datasets (one SQL file each), narrowed to the ticket table and WHERE clause the page
// gives; preview, print, the desktop's editor for the layout, page breaks by group, exports to
// PDF, Word, Excel and OpenDocument, and the PDF by e-mail. A ticket saved on any computer
// refreshes the open datasets and the preview.
class TDMFastReportTicket : public QObject {
    Q_OBJECT
public:
    static constexpr int BandSlots = 6;
    using DatasetSlots = std::array<Data::Dataset *, BandSlots>;

    explicit TDMFastReportTicket(QObject *owner = nullptr);
    ~TDMFastReportTicket() override;

    // Loads a layout; a missing file is asked for. The actions follow whether it loaded.
    void LoadReport(const QString &fileName);
    // Opens the datasets the layout's numbered master and detail bands print from.
    void OpenBandDatasets();
    // The dataset of the master band of that number (0 is "MasterData1"); none past the slots.
    Data::Dataset *GetMasterDataSet(int index) const;
    void RefreshDatasets(const DatasetSlots &bands);

    QString ReportFileName;
    std::unique_ptr<Sys::IniFile> ReportSettings;
    QString TableName;
    QString WhereClause = QStringLiteral("WHERE 1 = 2");
    std::vector<Report::ReportDataset *> UserDatasets;
    DatasetSlots MasterDataSets{};
    DatasetSlots DetailDataSets{};
    std::vector<Report::Band *> GroupHeaders;
    // Our own writer makes the Excel files, so it is always there; tests turn it off, for one
    // module or, with SetExcelAvailableDefault, for the modules made from then on.
    bool ExcelAvailable = true;
    static void SetExcelAvailableDefault(bool available);
    QPointer<QAction> BeginDocAction;
    QPointer<QAction> EndDocAction;
    // The ticket events that read the report's datasets again.
    std::unique_ptr<TModuleEventWindow> FTicketEvents;

    // The report engine that loads this module's report layout, prints and exports it.
    Report::ReportEngine *frxReport1 = nullptr;
    // Writes the report to a PDF file.
    Report::PdfExportFilter *frxPDFExport1 = nullptr;
    // Sends the report as an email attachment.
    Report::MailExportFilter *frxMailExport1 = nullptr;
    // Writes the report as a Word document.
    Report::PageExportFilter *frxDOCXExport1 = nullptr;
    // Writes the report as an Excel workbook.
    Report::PageExportFilter *frxXLSExport1 = nullptr;
    // Writes the report as an OpenDocument spreadsheet.
    Report::PageExportFilter *frxODSExport1 = nullptr;
    // Writes the report as an OpenDocument text.
    Report::PageExportFilter *frxODTExport1 = nullptr;

    // The module's actions, which its buttons, menus and keys run.
    Ui::ActionList *ActionList1 = nullptr;
    QAction *ActionZoomIn = nullptr;
    QAction *ActionZoomOut = nullptr;
    QAction *ActionOutlineVisible = nullptr;
    QAction *ActionThumbnailVisible = nullptr;
    QAction *ActionSaveAs = nullptr;
    QAction *ActionPrint = nullptr;
    QAction *ActionPDFEmail = nullptr;
    QAction *ActionDOCExport = nullptr;
    QAction *ActionODSExport = nullptr;
    QAction *ActionODTExport = nullptr;
    QAction *ActionPDFExport = nullptr;
    QAction *ActionXLSExport = nullptr;
    QAction *ActionReportSettings = nullptr;
    QAction *ActionReportDesigner = nullptr;
    QAction *ActionPreview = nullptr;

    Ui::EditRepository *EditRepository = nullptr;
    Ui::EditRepositoryItem *EditRepositoryComboBoxZoomMode = nullptr;
    Ui::EditRepositoryItem *EditRepositoryCheckComboBoxGroupHeader = nullptr;
    // The open dialog of a missing layout, the save dialog of Save As and of the exports.
    Ui::FileDialog *OpenDialog = nullptr;
    Ui::FileDialog *SaveDialog = nullptr;

    // Opens a file in the desktop's program for its type (the layout's settings file); tests
    // replace it.
    using FileOpener = std::function<bool(const QString &fileName)>;
    static void SetFileOpener(FileOpener opener);

public slots:
    void ActionZoomInExecute();
    void ActionZoomOutExecute();
    void ActionOutlineVisibleExecute();
    void ActionThumbnailVisibleExecute();
    void ActionSaveAsExecute();
    void ActionPrintExecute();
    void ActionPreviewExecute();
    void ActionReportSettingsExecute();
    void ActionReportDesignerExecute();
    void ActionPDFExportExecute();
    void ActionDOCExportExecute();
    void ActionXLSExportExecute();
    void ActionODSExportExecute();
    void ActionODTExportExecute();
    void ActionPDFEmailExecute();
    void EditRepositoryComboBoxZoomModePropertiesChange(int itemIndex);
    void EditRepositoryCheckComboBoxGroupHeaderPropertiesClickCheck(int itemIndex);
    void FDEventAlerter1Alert(QObject *sender, const QString &eventName, const QVariant &argument);
    void UserQueryBeforeOpen(Data::Dataset *dataset);
    void UserQueryAfterOpen(Data::Dataset *dataset);
    void frxReport1BeginDoc();
    void frxReport1EndDoc();
    void frxReport1Preview();
    void frxReport1ClosePreview();

private:
    void createReport();
    void createActions();
    void createEditRepository();
    void createExports();
    void LoadMailExportSettings();
    void registerTicketEvents();
    void WndProc(Sys::WindowMessage &message);
    void LoadReportSettings();
    void FillGroupHeaderItems();
    QString SaveReportAs(const QString &fileName);
    void setExportActions(bool loaded);

    // User datasets and report data (DMFastReportTicketData.cpp).
    void LoadUserDatasets();
    void FreeUserDatasets();
    bool makeUserDataset(const QString &fileName, Sys::IniFile &names);
    void ClearMacros(Data::Query *query);
    void SetTableMacros(Data::Query *query);
    void ApplyReportMacros(Data::Query *query);
    int CollectBandDatasets(const QString &prefix, DatasetSlots &bands);
    void ReopenDatasets(const DatasetSlots &bands);
    void writeLayoutTexts();
    void checkTicketTable() const;

    // Exports (DMFastReportTicketExport.cpp).
    void presetDefaultFolder(QString &defaultPath) const;
    void runFileExport(Report::PageExportFilter *exporter, bool withCreator);
    void setMailSubject();
};
