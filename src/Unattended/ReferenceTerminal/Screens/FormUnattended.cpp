#include "Unattended/ReferenceTerminal/Screens/FormUnattended.h"

#include <QAction>
#include <QCloseEvent>
#include <QPointer>
#include <QShowEvent>
#include <QVBoxLayout>

#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Core/OwnWindowPlacement.h"
#include "Platform/Ui/Core/PropertiesStore.h"
#include "Shell/TileScreens.h"
#include "Unattended/Common/Screens/StationTile.h"
#include "Unattended/ReferenceTerminal/Screens/FrameUnattendedTouch2.h"

// Without a parent the window is not transient for the main window: the desktop gives it a
// taskbar entry of its own and lets it stand on another screen, one that faces the drivers. It
// opens centred on its owner, and keeps a place whole on any screen.
TFormUnattended::TFormUnattended(QWidget *owner) : TVdCustomForm(nullptr)
{
    Placement->SetOwner(owner);
    Placement->SetStandsApart(true);
    setObjectName(QStringLiteral("FormUnattended"));
    setWindowTitle(QStringLiteral("FormUnattended"));
    setWindowFlags(Qt::Window);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    resize(604 + 24, 418 + 24);
    FFrame = Ui::Create<TFrameUnattendedTouch2>(this);
    layout->addWidget(FFrame);
    // Without a place of its own yet the window takes the room its pages ask to show whole: at
    // the design size their right column was cut under a sideways scroll bar. The placement
    // makes it no larger than the work area.
    const QMargins margins = layout->contentsMargins();
    resize(size().expandedTo(FFrame->WholeContentSize().grownBy(margins)));
    // Stay On Top keeps only its check mark in this window.
    disconnect(ActionViewStayOnTop, &QAction::triggered, this, &TVdCustomForm::ActionViewStayOnTopExecute);
    cxPropertiesStore1->addProperty(ActionViewFullScreen, QStringLiteral("ActionViewFullScreen.Checked"), "checked");
    cxPropertiesStore1->addProperty(ActionViewStayOnTop, QStringLiteral("ActionViewStayOnTop.Checked"), "checked");
    cxPropertiesStore1->addWindowBounds(this);
    cxPropertiesStore1->addWindowState(this);
}

TFormUnattended::~TFormUnattended()
{
    TFormUnattended::BeforeDestruction();
    delete FFrame;
    FFrame = nullptr;
}

void TFormUnattended::AfterConstruction()
{
    TVdCustomForm::AfterConstruction();
    if (ActionViewFullScreen->isChecked())
        EnterFullScreen();
}

void TFormUnattended::BeforeDestruction()
{
    if (!FFrame)
        return;
    TVdCustomForm::BeforeDestruction();
    FFrame->StopServing();
    FScaleOpened = false;
}

void TFormUnattended::showEvent(QShowEvent *event)
{
    TVdCustomForm::showEvent(event);
    // A window the desktop gives back from the taskbar was never closed: its scale is open.
    // So is one shown again as it goes full screen or back (its border changes).
    if (!event->spontaneous() && !FScaleOpened) {
        FScaleOpened = true;
        FFrame->OpenScale();
    }
}

void TFormUnattended::closeEvent(QCloseEvent *event)
{
    // A driver's operation under way is not dropped without a word: the window's own close
    // button and the main window's closing ask alike. When the program ends nobody answers; a
    // window already closed has nobody at it.
    if (!Ui::IsTerminating() && isVisible() && FFrame && !AskToLeaveTheStation<TFrameUnattendedTouch2>(FFrame)) {
        event->ignore();
        return;
    }
    TVdCustomForm::closeEvent(event);
    if (event->isAccepted()) {
        FFrame->StopServing();
        FScaleOpened = false;
    }
}

void RegisterUnattendedWindowScreen()
{
    TTileScreen screen;
    screen.create = [](TTileScreenContext &context) -> QWidget * {
        auto *window = Ui::Create<TFormUnattended>(context.mainWindow);
        // The main window owns the window without being its parent.
        if (context.mainWindow) {
            QPointer<TFormUnattended> held(window);
            QObject::connect(context.mainWindow, &QObject::destroyed, [held] { delete held.data(); });
        }
        return window;
    };
    // The station prints on this computer's printer rows of the ticket tables the lookups hold.
    screen.listsTheTicketTables = true;
    TileScreens::Register(QStringLiteral("TFormUnattended"), std::move(screen));
}
