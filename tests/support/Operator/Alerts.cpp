/*
 * Gathers alert texts from two places: an application-wide event filter keeps those of closing
 * windows, and the window manager gives those still open. A count stored on each window divides
 * the two, so no message is listed twice.
 */
#include "support/Operator/Alerts.h"

#include <QApplication>
#include <QEvent>

#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "Platform/Ui/Dialogs/AlertWindow.h"

namespace {

// How many of a window's messages are already kept: a window may close, come back with a new
// message and close again.
constexpr char KeptCount[] = "vendrelTestKeptMessages";

QStringList &keptTexts()
{
    static QStringList texts;
    return texts;
}

QStringList textsNotKept(const Ui::AlertWindow &window)
{
    QStringList texts;
    const QList<Ui::AlertMessage> &messages = window.messages();
    // A window without the property counts from 0; with 2 of 3 messages kept, only the third is
    // returned.
    for (qsizetype i = window.property(KeptCount).toInt(); i < messages.size(); ++i)
        texts << messages[i].caption + QStringLiteral(": ") + messages[i].text;
    return texts;
}

class ClosingAlertRecorder : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close)
            if (auto *window = qobject_cast<Ui::AlertWindow *>(watched)) {
                keptTexts() << textsNotKept(*window);
                window->setProperty(KeptCount, int(window->messages().size()));
            }
        // The event is only watched: returning false lets the window go on to close.
        return false;
    }
};

} // namespace

QStringList ShownAlertTexts()
{
    QStringList texts = keptTexts();
    if (!DMAlertWindowHelpers)
        return texts;
    Ui::AlertWindowManager *manager = DMAlertWindowHelpers->dxAlertWindowManager1;
    for (int i = 0; i < manager->count(); ++i)
        texts << textsNotKept(*manager->window(i));
    return texts;
}

void CloseShownAlerts()
{
    if (!DMAlertWindowHelpers)
        return;
    Ui::AlertWindowManager *manager = DMAlertWindowHelpers->dxAlertWindowManager1;
    // The loop relies on each close() lowering the count, which makes the next window number 0.
    while (manager->count() > 0)
        manager->window(0)->close();
}

void RecordClosingAlerts()
{
    qApp->installEventFilter(new ClosingAlertRecorder(qApp));
}
