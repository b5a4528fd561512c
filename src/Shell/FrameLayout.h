#pragma once

#include <QByteArray>
#include <QFrame>

class QAction;
class QMenu;

namespace Ui {
class ActionList;
class FileDialog;
class FontDialog;
class LayoutControl;
class LayoutGroup;
class PropertiesStore;
}

// The base of every screen and dialog built on one layout control. It keeps the user's layout of
// the frame (while "Allow Customization" is on, and only when it differs from the designed one)
// in "<frame>_layout.ini", the user-interface settings its properties store lists in
// "<frame>_ui.ini", both in a folder of the frame's own below the layout folder, and offers zoom,
// font choice, layout reset and OK.
//
// Make frames with Ui::Create so that AfterConstruction runs. A descendant that overrides
// BeforeDestruction calls it at the start of its own destructor, and calls the inherited one.
class TFrameLayout : public QFrame {
    Q_OBJECT
public:
    explicit TFrameLayout(QWidget *owner = nullptr, const QString &name = QStringLiteral("FrameLayout"));
    ~TFrameLayout() override;

    virtual void AfterConstruction();
    virtual void BeforeDestruction();

    void SetLayoutFolder(const QString &folder);
    void SetLayoutFileName(const QString &name);
    void SetUIFileName(const QString &name);
    QString LayoutFolder() const { return FLayoutFolder; }
    QString LayoutFileName() const { return FLayoutFileName; }
    QString UIFileName() const { return FUIFileName; }

    void RestoreLayout();
    void RestoreUI();
    void SaveLayout();

    Ui::LayoutControl *dxLayoutControlFrameLayout;
    Ui::LayoutGroup *dxLayoutControlFrameLayoutGroup_Root;
    Ui::ActionList *ActionListFrameLayout;
    Ui::ActionList *ActionListUser;
    QMenu *PopupMenuFrameLayout;
    Ui::PropertiesStore *cxPropertiesStoreFrameLayout;
    // Asks for the font of the layout's texts.
    Ui::FontDialog *FontDialog1;
    Ui::FileDialog *dxOpenFileDialogLayout;
    Ui::FileDialog *dxSaveFileDialogLayout;

    QAction *ActionLayoutOpen;
    QAction *ActionLayoutSave;
    QAction *ActionLayoutSaveAs;
    QAction *ActionLayoutCustomize;
    QAction *ActionLayoutAllowCustomization;
    QAction *ActionLayoutReset;
    QAction *ActionFontChoose;
    QAction *ActionZoomIn;
    QAction *ActionZoomOut;
    QAction *ActionZoomReset;
    QAction *ActionFilePrint;
    QAction *ActionFileClose;

public slots:
    void ActionLayoutOpenExecute();
    void ActionLayoutSaveExecute();
    void ActionLayoutSaveAsExecute();
    void ActionLayoutCustomizeExecute();
    void ActionLayoutAllowCustomizationExecute();
    void ActionLayoutResetExecute();
    void ActionFontChooseExecute();
    void ActionZoomInExecute();
    void ActionZoomOutExecute();
    void ActionZoomResetExecute();
    void ActionFileCloseExecute();
    // A descendant with a handler of its own calls this one first.
    virtual void dxLayoutControlFrameLayoutCustomization(QObject *sender);

private:
    void createActions();
    void createPopupMenu();
    void updateCustomizationActions();
    // The form the frame sits on, or the main window when it is hosted inside another window.
    QWidget *hostForm() const;
    bool hostHas96Dpi() const;
    void setFramePointSize(int points);

    QByteArray FDesignedLayout;
    QString FLayoutFolder;
    QString FLayoutFileName;
    QString FUIFileName;
    bool FBeforeDestructionDone = false;
};
