#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>

#include "Platform/Ui/Core/WindowPlacement.h"

class QAction;
class QLocale;
class QTcpSocket;
class QWidget;

namespace Ui {
class ActionList;
class EditRepository;
class EditRepositoryItem;
class FileDialog;
class FontDialog;
class PropertiesStore;
}

extern const char *const AmountDisplayFormat;
extern const char *const UnitPriceDisplayFormat;
extern const char *const TextTrue;
extern const char *const TextFalse;
extern const char *const TextYes;
extern const char *const TextNo;

// Services that many screens share: the main window's view commands, shared dialogs and editor
// items, folders, the measurement-system and recipient-kind lists and a few machine facts. It
// keeps its state in "system.ini" in the settings folder. The shared instance comes from
// GetDMSystem; other modules make short-lived ones.
class TDMSystem : public QObject {
    Q_OBJECT
public:
    explicit TDMSystem(QObject *owner = nullptr);
    ~TDMSystem() override;

    QString GetDataFolder() const;
    QString GetUserDataFolder() const;
    QString GetCommonAppDataFolder() const;
    QString GetDocumentsFolder() const;
    QString GetMeasurementSystemName() const;
    // Whether a TCP connection to the host can be opened within two seconds; never raises.
    bool CanConnectToHost(const QString &host, quint16 port);

    // The state or province list file for a locale.
    static QString StateListFileName(const QLocale &locale);

    // Control Panel applets and Windows tools. This platform has none of them, so the actions
    // exist for the modules that refer to them but stay hidden and disabled.
    Ui::ActionList *ActionListCpl;
    QAction *ToolsShellAbout;
    QAction *ToolsCplDateTime;
    QAction *ToolsCplDeviceManager;
    QAction *ToolsCplODBCAdmin;
    QAction *ToolsCplPrinters;
    QAction *ToolsCplRegionalSettings;
    QAction *ToolsCplDesktop;
    QAction *ToolsCplScreenSaver;
    QAction *ToolsCplAppearance;
    QAction *ToolsCplSettings;
    QAction *ToolsCplBackground;
    QAction *ToolsCplThemes;

    Ui::ActionList *ActionListView;
    QAction *ActionView512x384;
    QAction *ActionView1024x768;
    QAction *ActionView1280x1024;
    QAction *ActionView1366x768;
    QAction *ActionView1920x1080;
    QAction *ActionViewFullScreen;
    QAction *ActionViewSizeToWorkArea;
    QAction *ActionViewStayOnTop;
    QAction *ActionViewResizeHeightToAspectRatio;
    QAction *ActionViewResizeWidthToAspectRatio;

    Ui::ActionList *ActionListBrowseFolder;
    QAction *ActionBrowseFolderAppData;
    QAction *ActionBrowseFolderAppDocuments;
    QAction *ActionBrowseFolderPersonal;
    QAction *ActionBrowseForFolder;
    QAction *ActionFileOpen;

    // Which of the module's properties are kept in its settings file between runs.
    Ui::PropertiesStore *cxPropertiesStore1;
    // Asks for a file to open.
    Ui::FileDialog *OpenDialog1;
    // Asks for the font of the layout's texts.
    Ui::FontDialog *FontDialog1;
    // The folder browser behind ActionBrowseForFolder; its FileName is the chosen folder.
    Ui::FileDialog *cxShellBrowserDialog1;

    // Identification facts of the computer.
    struct ComputerIdentification {
        QString LocalIPAddress() const;
        QString LocalWorkgroup() const;
    } JvComputerInfoEx1;

    // Styles the record inspectors give their category and information rows.
    struct VGridStyle {
        QColor Color;
        QColor TextColor;
    };
    VGridStyle cxStyleVGridCategory;
    VGridStyle cxStyleVGridInfo;

    Ui::EditRepository *cxEditRepositorySystem;
    Ui::EditRepositoryItem *cxEditRepositorySystemFolderName;
    Ui::EditRepositoryItem *cxEditRepositorySystemFileName;
    Ui::EditRepositoryItem *cxEditRepositorySystemComboBoxProvince;
    Ui::EditRepositoryItem *cxEditRepositorySystemLookupComboBoxEmailVia;
    Ui::EditRepositoryItem *cxEditRepositorySystemCheckBoxEmailTicket;
    Ui::EditRepositoryItem *cxEditRepositorySystemButtonEditSendEmail;

    struct LookupRow {
        int ID;
        QString Description;
    };
    QList<LookupRow> FDMemTableMeasurementSystem;
    QList<LookupRow> FDMemTableEmailVia;

public slots:
    void ActionViewFullScreenExecute();
    void ActionViewSizeToWorkAreaExecute();
    void ActionViewStayOnTopExecute();
    void cxEditRepositorySystemFolderNamePropertiesButtonClick(QWidget *editor, int buttonIndex);
    void cxEditRepositorySystemFileNamePropertiesButtonClick(QWidget *editor, int buttonIndex);
    void cxEditRepositorySystemButtonEditSendEmailPropertiesButtonClick(QWidget *editor, int buttonIndex);

    // Puts the window back as it was before full screen and unchecks Full Screen; nothing when
    // it is not full screen. For the main window's last moments, when it is no longer the
    // program's main form and is hidden (the window manager has taken its state away by then).
    void LeaveFullScreenOf(QWidget *form);

private:
    void createActions();
    void createEditorItems();
    void loadProvinceList();
    void leaveFullScreen();
    void applySizePreset(int width, int height);

    QString FDialogCaption;
    // The main window's border, state and bounds when full screen was last entered.
    Ui::WindowPlacement FSavedPlacement;
    bool FBoundsSaved = false;
    // Checks whether a server answers on its port.
    QTcpSocket *IdTCPClient1;
};

// The shared instance, made on first use.
TDMSystem *GetDMSystem();
void FreeDMSystem();

int GetMaximumTouchPoints();
QString GetLocalIPAddresses();
QString GetTotalPhysicalMemoryText();
QString GetAvailablePhysicalMemoryText();
int GetMemoryLoad();
