#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QFrame>
#include <QStringList>
#include <functional>

#include "Platform/Ui/VerticalGrid.h"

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
class GridLayoutView;
class GridPrintLink;
class GridTableView;
} // namespace Ui

class TFrameQGrid;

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

    QString DocumentName;
    TQGridColumnSetupRoutine ColumnSetupRoutine;

    // Components
    Ui::Grid *cxGridFrameQGrid;
    Ui::GridTableView *cxGridFrameQGridDBTableView1;
    Ui::GridLayoutView *cxGridFrameQGridDBCardView1;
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

protected:
    QByteArray FLayoutSnapshot;
    QString FSettingsFolder;
    QString FLayoutFileName;
    QString FPrintFileName;
    QStringList FSortOrderList;

private:
    void create(QObject *owner);
    void createActions();
    void createStyles();
    void restoreSnapshot();
    void applyDefaultPrintSettings(Ui::GridPrintLink *link) const;
    QString layoutFolder() const;
};
