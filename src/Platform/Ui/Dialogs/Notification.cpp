/*
 * Hands a notification to the replacement presenter where one is set, else to the system tray.
 */
#include "Platform/Ui/Dialogs/Notification.h"

#include <QApplication>
#include <QSystemTrayIcon>

namespace Ui {
namespace {

NotificationPresenter &presenter()
{
    static NotificationPresenter instance;
    return instance;
}

bool presentThroughTray(const Notification &notification)
{
    if (!QSystemTrayIcon::isSystemTrayAvailable() || !QSystemTrayIcon::supportsMessages())
        return false;
    // One icon, owned by the application, serves every call; its tool tip keeps the name from the
    // first notification.
    static QSystemTrayIcon *tray = nullptr;
    if (!tray) {
        tray = new QSystemTrayIcon(QApplication::windowIcon(), qApp);
        tray->setToolTip(notification.name);
    }
    tray->show();
    tray->showMessage(notification.title, notification.body);
    return true;
}

} // namespace

bool PresentNotification(const Notification &notification)
{
    // The replacement's answer is final: its false does not fall back to the tray.
    if (presenter())
        return presenter()(notification);
    return presentThroughTray(notification);
}

void SetNotificationPresenter(NotificationPresenter replacement)
{
    presenter() = std::move(replacement);
}

} // namespace Ui
