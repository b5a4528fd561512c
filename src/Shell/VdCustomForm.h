#pragma once

#include <QWidget>

#include "Platform/Ui/Core/WindowPlacement.h"

class QAction;

namespace Ui {
class ActionList;
class OwnWindowPlacement;
class PropertiesStore;
}

// The base of the program's own windows that host one frame (the map window, the separate
// terminal window). It keeps what each descendant lists in its properties store in
// "<class name>_settings.ini" in the settings folder, restored after construction and written on
// close and before destruction, and offers full screen, size to the work area and stay on top.
// Its place is used again only while the window is whole on the screen that shows its owner.
//
// Make forms with Ui::Create so that AfterConstruction runs.
class TVdCustomForm : public QWidget {
    Q_OBJECT
public:
    explicit TVdCustomForm(QWidget *owner = nullptr);
    ~TVdCustomForm() override;

    virtual void AfterConstruction();
    virtual void BeforeDestruction();
    void EnterFullScreen();
    QString SettingsFileName() const;

    Ui::ActionList *ActionListView;
    QAction *ActionView512x384;
    QAction *ActionView1024x768;
    QAction *ActionView1366x768;
    QAction *ActionView1920x1080;
    QAction *ActionViewFullScreen;
    QAction *ActionViewSizeToWorkArea;
    QAction *ActionViewStayOnTop;
    // Which of the window's properties are kept in its settings file between runs.
    Ui::PropertiesStore *cxPropertiesStore1;
    // Keeps the window whole on its owner's screen and above its owner's window.
    Ui::OwnWindowPlacement *Placement;

public slots:
    void FormClose();
    void ActionViewFullScreenExecute();
    void ActionViewSizeToWorkAreaExecute();
    void ActionViewStayOnTopExecute();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Border, state and bounds to go back to when full screen is left.
    Ui::WindowPlacement FNormal;
    bool FBeforeDestructionDone = false;
};
