#include "Unattended/Common/Screens/KioskNamedParts.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

#include "Platform/Ui/Grid/GridLayoutView.h"

QAction *TKioskNamedParts::Action(QWidget *owner, const char *name, const QString &text)
{
    auto *made = new QAction(text, owner);
    made->setObjectName(QString::fromLatin1(name));
    owner->addAction(made);
    return made;
}

TKioskNamedParts::StaffActions TKioskNamedParts::MakeStaffActions(QWidget *owner)
{
    StaffActions made;
    made.clearWaitForZero = Action(owner, "ActionClearWaitForZero", QObject::tr("End the wait for zero"));
    made.clearWaitForZero->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+Z")));
    made.processLogVisible = Action(owner, "ActionProcessLogVisible", QObject::tr("Process log"));
    made.processLogVisible->setCheckable(true);
    made.processLogVisible->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+L")));
    made.enterManualWeight = Action(owner, "ActionEnterManualWeight", QObject::tr("Enter a manual weight"));
    made.enterManualWeight->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+M")));
    made.toggleTouchKeyboard = Action(owner, "ActionToggleTouchKeyboard", QObject::tr("Keyboard"));
    made.toggleTouchKeyboard->setCheckable(true);
    // The staff's key for the keyboard, beside their other keys: the action has no button.
    made.toggleTouchKeyboard->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+K")));
    for (QAction *shortcut : {made.clearWaitForZero, made.processLogVisible, made.enterManualWeight, made.toggleTouchKeyboard})
        shortcut->setShortcutContext(Qt::WindowShortcut);
    return made;
}

QActionGroup *TKioskNamedParts::ViewModes(QWidget *owner, QMenu *menu, std::initializer_list<ViewMode> modes,
                                          const std::function<void(int mode, int scrollBars)> &choose)
{
    auto *group = new QActionGroup(owner);
    QAction *carousel = nullptr;
    for (const ViewMode &m : modes) {
        QAction *made = Action(owner, m.name, m.text);
        made->setCheckable(true);
        group->addAction(made);
        if (m.separatorBefore)
            menu->addSeparator();
        menu->addAction(made);
        *m.target = made;
        using Mode = Ui::GridLayoutView::ViewMode;
        const int scrollBars = (m.mode == int(Mode::SingleColumn) || m.mode == int(Mode::MultiColumn)) ? 2 : 1;
        QObject::connect(made, &QAction::triggered, owner, [choose, mode = m.mode, scrollBars] { choose(mode, scrollBars); });
        if (m.mode == int(Mode::Carousel))
            carousel = made;
    }
    if (carousel)
        carousel->setChecked(true);
    return group;
}
