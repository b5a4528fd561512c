#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>

class QAction;
class QScrollArea;
class QSplitter;
class QStackedWidget;
class QTimer;
class TDMDatabase;

namespace Ui {
class ActionList;
class NavBar;
class NavBarGroup;
class NavBarItem;
} // namespace Ui

// The settings window: a navigation bar of the settings by group on the left and, on the right,
// one page per setting whose tabs never show. A page's frame is made when the page is chosen and
// freed when another one is, so at most one page frame lives at a time. The window's Print, Info,
// User Accounts and file actions go to the frame shown.
class TFrameSettings : public QWidget {
    Q_OBJECT
public:
    // The pages, in page order.
    enum TPage {
        cxTabSheetTicket,
        cxTabSheetWeighIn,
        cxTabSheetScale,
        cxTabSheetPrinters,
        cxTabSheetDataSource,
        cxTabSheetAccounts,
        cxTabSheetSystem,
        cxTabSheetAbout,
        cxTabSheetTareIn,
        cxTabSheetPrivacy,
        cxTabSheetSeaPORT,
        cxTabSheetCardReader,
        cxTabSheetSeaMAX,
        cxTabSheetSignaturePad,
        cxTabSheetRemoteProduct,
        cxTabSheetCamera,
        cxTabSheetQuickBooks,
        cxTabSheetUnattended,
        cxTabSheetAppearance,
        cxTabSheetGoogleSheets,
        cxTabSheetGoogleDrive,
        cxTabSheetRVMedia,
        cxTabSheetRemoteServer,
        cxTabSheetEmail,
        cxTabSheetFolders,
        PageCount
    };
    // The width the settings pages are laid out to hold without scrolling sideways; the side
    // bar's width and the margins round the window as designed, and where room is short.
    static constexpr int PageRoom = 660;
    static constexpr int DesignedNavBarWidth = 265;
    static constexpr int DesignedMargin = 12;
    static constexpr int NarrowMargin = 4;

    explicit TFrameSettings(QWidget *owner = nullptr);
    ~TFrameSettings() override;
    void AfterConstruction();

    // Whether the user may see the administrators' settings; when empty, the system's test of
    // the user's rights.
    static std::function<bool()> &AdministratorCheck();

    // The frames of the pages that the main window's own subsystem provides (About and
    // Appearance). The program installs them before the window is first made; a page with no
    // frame maker is hidden like the pages of subsystems not in this version.
    using TPageFrameMaker = QWidget *(*)();
    static void SetPageFrameMaker(TPage page, TPageFrameMaker maker);

    QWidget *PageFrame() const { return FPageFrame; }
    int ActivePage() const;
    void SelectPage(TPage page);
    // The item of the side bar last chosen (none before the first choice), and the window
    // opened again where it was: that item chosen anew, its group open. An item that is not
    // offered now (hidden, disabled, in a group this user does not see) leaves the window as it
    // is.
    QString LastChosenItem() const;
    void ReopenAt(const QString &itemName);
    TDMDatabase *RemoteDatabase() const { return DMDatabaseRemote; }

    // The side bar of pages to choose from.
    Ui::NavBar *dxNavBar1;
    // Divides the side bar from the page shown.
    QSplitter *cxSplitter1;
    // The settings pages, the chosen one shown.
    QStackedWidget *cxPageControl1;
    Ui::ActionList *ActionListFrameSettings;
    QAction *ActionPrint;
    QAction *ActionDataSourceUserAccounts;
    QAction *ActionDataSourceInfo;
    QAction *ActionFileNew;
    QAction *ActionFileSave;
    QAction *ActionFileDelete;
    QAction *ActionFileCancel;

    Ui::NavBarGroup *dxNavBar1GroupGeneral;
    Ui::NavBarGroup *dxNavBar1GroupWeigh;
    Ui::NavBarGroup *dxNavBar1GroupDevices;
    Ui::NavBarGroup *dxNavBar1GroupDataSource;
    Ui::NavBarGroup *dxNavBar1GroupCloud;
    Ui::NavBarItem *dxNavBar1ItemGeneralAbout;
    Ui::NavBarItem *dxNavBar1ItemAppearance;
    Ui::NavBarItem *dxNavBar1ItemGeneralPrivacy;
    Ui::NavBarItem *dxNavBar1ItemGeneralFolders;
    Ui::NavBarItem *dxNavBar1ItemEmailServer;
    Ui::NavBarItem *dxNavBar1ItemGeneralSystem;
    Ui::NavBarItem *dxNavBar1ItemWeighIn;
    Ui::NavBarItem *dxNavBar1ItemWeighOut;
    Ui::NavBarItem *dxNavBar1ItemTare;
    Ui::NavBarItem *dxNavBar1ItemUnattended;
    Ui::NavBarItem *dxNavBar1ItemScale;
    Ui::NavBarItem *dxNavBar1ItemSignaturePad;
    Ui::NavBarItem *dxNavBar1ItemRemoteProduct;
    Ui::NavBarItem *dxNavBar1ItemCamera;
    Ui::NavBarItem *dxNavBar1ItemRVMedia;
    Ui::NavBarItem *dxNavBar1ItemCardReader;
    Ui::NavBarItem *dxNavBar1ItemSeaIODevices;
    Ui::NavBarItem *dxNavBar1ItemSeaMAXDevices;
    Ui::NavBarItem *dxNavBar1ItemDataSourceConnection;
    Ui::NavBarItem *dxNavBar1ItemDataSourceInfo;
    Ui::NavBarItem *dxNavBar1ItemDataSourceConfirmations;
    Ui::NavBarItem *dxNavBar1ItemDataSourceTools;
    Ui::NavBarItem *dxNavBar1ItemUserAccounts;
    Ui::NavBarItem *dxNavBar1ItemRemoteServer;
    Ui::NavBarItem *dxNavBar1ItemGoogleSheets;
    Ui::NavBarItem *dxNavBar1ItemGoogleDrive;
    Ui::NavBarItem *dxNavBar1ItemQuickBooks;

public slots:
    void cxPageControl1PageChanging(int newPage);
    void dxNavBar1ItemScaleClick();
    void dxNavBar1ItemDataSourceConnectionClick();
    void dxNavBar1ItemDataSourceInfoClick();
    void dxNavBar1ItemDataSourceToolsClick();
    void dxNavBar1ItemUserAccountsClick();
    void ActionPrintExecute();
    void ActionDataSourceUserAccountsExecute();
    void ActionDataSourceUserAccountsUpdate();
    void ActionDataSourceInfoExecute();
    void ActionDataSourceInfoUpdate();
    void ActionFileNewExecute();
    void ActionFileSaveExecute();
    void ActionFileDeleteExecute();
    void ActionFileCancelExecute();
    void FrameResize();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void createActions();
    void createNavBar();
    Ui::NavBarItem *addItem(Ui::NavBarGroup *group, const char *name, const QString &caption, TPage page, bool visible = true);
    void FreePageFrame();
    QWidget *createPageFrame(int page);
    bool isDataSourcePage(int page) const;
    QScrollArea *pageScroll(int page) const;
    void showPageFrame(int page, QWidget *frame);
    void showDataSourceView(const char *view);
    // The accordion's link of a page: the visible item that shows it.
    Ui::NavBarItem *itemOfPage(int page) const;
    void forwardFileAction(const char *name);
    void ApplyNavBarFont(const QFont &font);

    QPointer<QWidget> FPageFrame;
    // The page frame's own buttons, which stand below its scroll.
    QPointer<QWidget> FPageButtons;
    int FActivePage = -1;
    TDMDatabase *DMDatabaseRemote = nullptr;
    QHash<Ui::NavBarItem *, int> FItemPages;
    QPointer<Ui::NavBarItem> FLastChosenItem;
    QTimer *FActionUpdateTimer;
};

// The Settings tile's screen.
void RegisterSettingsScreen();
