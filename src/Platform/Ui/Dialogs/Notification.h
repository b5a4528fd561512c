#pragma once

#include <QString>
#include <functional>

// Desktop notifications (toasts), where the desktop offers them.
namespace Ui {

struct Notification {
    QString name;
    QString title;
    QString body;
};

// Presents the notification; false when the desktop has no place for one.
bool PresentNotification(const Notification &notification);

// Replaces the desktop's notification centre (a kiosk shell without one, or a test).
using NotificationPresenter = std::function<bool(const Notification &)>;
void SetNotificationPresenter(NotificationPresenter presenter);

} // namespace Ui
