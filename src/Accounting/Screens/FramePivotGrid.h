#pragma once

#include <QFrame>
#include <QPointer>
#include <QString>
#include <memory>

class QAction;

namespace Data {
class DataSource;
}

namespace Ui {
class ActionList;
class ComponentPrinter;
class FileDialog;
class PivotGrid;
class PivotPrintLink;
class ReportLink;
struct PageTitles;
struct ReportNote;
} // namespace Ui

// A pivot table over any dataset, for the screens that summarise one: the owner binds its
// dataset to DataSourcePivotGrid, makes that the grid's data source and adds the pivot fields,
// gives the printed report its texts and runs ActionPrint (a print preview, landscape) and
// ActionExport (CSV, Excel, HTML, XML or PDF) from its own menus. The grid may be placed in the
// owner's own layout; the frame still owns it.
class TFramePivotGrid : public QFrame {
    Q_OBJECT
public:
    explicit TFramePivotGrid(QObject *owner);
    ~TFramePivotGrid() override;
    // The print link's fixed set-up and the first export path; Ui::Create runs it.
    void AfterConstruction();

    Ui::PivotGrid *DBPivotGrid;
    Data::DataSource *DataSourcePivotGrid;
    Ui::ComponentPrinter *dxComponentPrinterFramePivotGrid;
    Ui::ActionList *ActionListPivotGrid;
    QAction *ActionPrint;
    QAction *ActionExport;
    Ui::FileDialog *SaveDialog;

    // The note printed after the pivot, left-aligned, as the report's footnotes; the owner sets
    // its text before printing.
    Ui::ReportNote *GetPrintReportFootnotes() const { return FReportFootnotes.get(); }
    // The header of every printed page; the owner sets its titles (the left one first).
    Ui::PageTitles *GetPrintPageHeader() const { return FPageHeader.get(); }

    // The last file exported, or the one the next export proposes.
    QString GetExportPath() const { return FExportPath; }
    // Writes the pivot, every group expanded, as the filter's type (1 CSV, 2 Excel, 3 HTML,
    // 4 XML, 5 PDF) whatever the name's extension, which becomes the type's; returns the file
    // written. Raises VdError when it cannot be written.
    QString ExportToFile(const QString &fileName, int filterIndex);

    // The export filter, in the file dialog's form.
    static const QString ExportFilter;

public slots:
    void ActionPrintExecute();
    void ActionExportExecute();
    void dxComponentPrinterFramePivotGridBeforePreview(Ui::ReportLink *link);

private:
    Ui::PivotPrintLink *printLink() const;

    QPointer<Ui::PivotGrid> FPivotGrid; // the grid may live in the owner's layout
    QString FExportPath;
    std::unique_ptr<Ui::ReportNote> FReportTitle;
    std::unique_ptr<Ui::ReportNote> FReportFootnotes;
    std::unique_ptr<Ui::PageTitles> FPageHeader;
    std::unique_ptr<Ui::PageTitles> FPageFooter;
};
