#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QFrame>
#include <QStringList>
#include <functional>

#include "Platform/Sys/Program/WindowMessages.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"

class QAction;
class QMenu;

namespace Data {
class DataSource;
}

namespace Ui {
class ActionList;
class ComponentPrinter;
class EditRepository;
class EditRepositoryItem;
class FileDialog;
class Grid;
class GridIconSetRule;
class GridLayoutView;
class GridPrintLink;
class GridTableView;
} // namespace Ui

class TFrameQGrid;

namespace Ui {
class GridColumn;
}

// Posted by the frame to itself: best fit after a footer or summary choice has been applied.
constexpr quint32 WM_QGRID_BEST_FIT = Sys::WM_APP + 1000;

// Writes any grid as an HTML file (asking for the file when `ask` is set); the path written, or
// the proposed one after a cancelled dialog.
QString ExportGridToHtml(Ui::Grid *grid, bool ask, bool openAfterwards);

// The common shape of the column set-up routines: grid, table view, owner module and the name of
// the owner's data source; true when the columns were set up.
using TQGridColumnSetupRoutine = std::function<bool(Ui::Grid *grid, Ui::GridTableView *view, QObject *owner,
                                                    const QString &dataSourceName)>;

// A group-row style: colours and font.
struct TQGridStyle {
    Ui::RowStyle style;
    QFont font;
};

// The standard grid frame: a grid with a table view, a card view and a layout view over the
// frame's own data source, its layout and print settings kept in "<name>_grid.ini" and
// "<name>_print.bin" in a folder of the owner's below the layout folder. The layout file is
// written only when the layout differs from the one that stood at the latest RestoreLayout; the
// print settings at every save. The destructor saves.
class TFrameQGrid : public QFrame {
    Q_OBJECT
public:
    // Names the settings files after the owner's object name (nothing is stored for an unnamed owner).
    explicit TFrameQGrid(QObject *owner);
    // Names the settings files after the settings name, in the owner's folder.
    TFrameQGrid(QObject *owner, const QString &settingsName);
    ~TFrameQGrid() override;

    void SetSettingsFolder(const QString &folder);
    void SetLayoutFileName(const QString &name);
    void SetPrintFileName(const QString &name);
    QString SettingsFolder() const { return FSettingsFolder; }
    QString LayoutFileName() const { return FLayoutFileName; }
    QString PrintFileName() const { return FPrintFileName; }

    void RestoreLayout(const QString &fileName = QString());
    void SaveLayout(const QString &fileName = QString());
    void ResetLayout();
    void SetDataSource(Data::DataSource *dataSource);

    // Navigator custom buttons of the table view (indexes 16 to 22).
    void SetCustomNavigatorButtonsVisible(bool visible);
    void HideCustomNavigatorButtons();
    // A new icon-set rule on the table view's column of that index; none for a column that
    // does not exist.
    Ui::GridIconSetRule *AddIconSetRule(int columnIndex);
    // The table view's sort order as SQL sort terms on the alias t1 ("t1.customer_name,t1.ticket_date DESC").
    QString GetSortOrderText() const;

    // Asks for a file and a type and writes the grid to it; DocumentName then names the file
    // written. False when the user cancelled.
    bool ExportGrid(bool openAfterwards);
    // Writes the grid as the type of that index (1 CSV, 2 Excel, 3 HTML, 4 text, 5 XML, 6 PDF) to
    // the file, its extension made the type's; DocumentName names the file written.
    void ExportGridToFile(const QString &fileName, int typeIndex);
    static const QStringList ExportExtensions;
    // The file type (its place in the export dialog's list, from 1) the export dialog opens on;
    // the user's last choice, or what a caller preset.
    int ExportFileTypeIndex = 2;

    QString DocumentName;
    TQGridColumnSetupRoutine ColumnSetupRoutine;

    // Components
    Ui::Grid *cxGridFrameQGrid;
    // The records as rows of a table.
    Ui::GridTableView *cxGridFrameQGridDBTableView1;
    // The records as cards.
    Ui::GridLayoutView *cxGridFrameQGridDBCardView1;
    // The records laid out one form each.
    Ui::GridLayoutView *cxGridFrameQGridDBLayoutView1;
    int cxGridFrameQGridLevelDBTableView = 0;
    int cxGridFrameQGridLevelDBCardView = 1;
    int cxGridFrameQGridLevelDBLayoutView = 2;
    Data::DataSource *DataSourceFrameQGrid;
    Ui::ActionList *ActionListFrameQGrid;
    Ui::ComponentPrinter *dxComponentPrinterFrameQGrid;
    Ui::EditRepository *cxEditRepositoryFrameQGrid;
    Ui::EditRepositoryItem *cxEditRepositoryFrameQGridCheckBoxGridMode;
    QMenu *PopupMenuExport;
    // The "Export" item of the export menu.
    QAction *Export1;
    Ui::FileDialog *OpenDialog;
    Ui::FileDialog *SaveDialog;
    TQGridStyle cxStyleGroupRow1;
    TQGridStyle cxStyleGroupRow2;
    TQGridStyle cxStyleGroupRow3;
    TQGridStyle cxStyleGroupRow4;
    TQGridStyle cxStyleGroupRow5;

    // Layout actions
    QAction *GridLayoutOpen;
    QAction *GridLayoutSave;
    QAction *GridLayoutSaveAs;
    QAction *GridLayoutReset;
    QAction *GridReset;
    QAction *GridCustomize;
    // Grid actions
    QAction *GridExpandAll;
    QAction *GridCollapseAll;
    QAction *GridGridMode;
    QAction *GridExport;
    QAction *GridPrint;
    QAction *GridFindPanelVisible;
    QAction *GridFilterBoxVisible;
    QAction *GridUnformatted;
    QAction *GridHideGroupedColumns;
    QAction *GridLinesToggle;
    QAction *GridBestFit;
    QAction *GridImmediateEditor;
    QAction *GridSave;
    QAction *ActionGridShowRulesManagerDialog;

    static constexpr int HelpContext = 6087;

public slots:
    void GridLayoutOpenExecute();
    void GridLayoutSaveExecute();
    void GridLayoutSaveAsExecute();
    void GridLayoutResetExecute();
    void GridResetExecute();
    void GridCustomizeExecute();
    void GridExpandAllExecute();
    void GridCollapseAllExecute();
    void cxGridFrameQGridDBTableView1StylesGetGroupStyle(int level, Ui::RowStyle &style, QFont &font) const;
    void GridGridModeExecute();
    void GridExportExecute();
    void GridPrintExecute();
    void GridFindPanelVisibleExecute();
    void GridFilterBoxVisibleExecute();
    void GridHideGroupedColumnsExecute();
    void GridLinesToggleExecute();
    void GridBestFitExecute();
    void GridImmediateEditorExecute();
    void GridSaveExecute();
    void ActionGridShowRulesManagerDialogExecute();
    void cxEditRepositoryFrameQGridCheckBoxGridModePropertiesChange(bool checked);
    void cxGridFrameQGridDBTableView1DataControllerGroupingChanged();
    void cxGridFrameQGridDBTableView1DataControllerSortingChanged();
    void cxGridFrameQGridDBTableView1EditValueChanged(Ui::GridColumn *column);
    void cxGridFrameQGridDBTableView1NavigatorButtonsButtonClick(int buttonIndex, bool &handled);
    void cxGridPopupMenuFrameQGridMenuItemClick(const QString &caption);
    void DataSourceFrameQGridStateChange();
    void SaveDialogTypeChange(int typeIndex);

protected:
    QByteArray FLayoutSnapshot;
    QString FSettingsFolder;
    QString FLayoutFileName;
    QString FPrintFileName;
    QStringList FSortOrderList;

private:
    void create(QObject *owner);
    void connectActions();
    void createNavigatorButtons();
    void updateAllSelectedRows(Ui::GridColumn *column);
    void createActions();
    void createStyles();
    void restoreSnapshot();
    void applyDefaultPrintSettings(Ui::GridPrintLink *link) const;
    QString layoutFolder() const;
};
