#pragma once

#include <QEvent>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

#include "Platform/Ui/Core/ImageList.h"

class QLabel;
class QToolButton;

// Small alert windows that pop up at the corner of the screen without taking the focus and close
// by themselves after their display time. One window can hold several messages, which its
// navigation panel pages through.
namespace Ui {

class AlertWindowManager;
class MarkupLabel;

struct AlertMessage {
    QString caption;
    QString text;
    int imageIndex = -1;
};

class AlertWindow : public QWidget {
    Q_OBJECT
public:
    explicit AlertWindow(AlertWindowManager *manager);

    const QList<AlertMessage> &messages() const { return m_messages; }
    void addMessage(const AlertMessage &message);
    // When the message is the window's last one: it stays on screen for its time again, and true.
    bool keepShowingIfLast(const AlertMessage &message);
    int currentMessageIndex() const { return m_current; }
    void setCurrentMessageIndex(int index);
    void showLastMessage() { setCurrentMessageIndex(int(m_messages.size()) - 1); }

    // The window stays until the user closes it (an error that must stay readable).
    void keepUntilClosed();

    // Where the window stands: its manager's place for it.
    void placeAt(QPoint place);
    QPoint place() const { return m_place; }

    // Paints the window at once, without handling any other pending event.
    void paintNow();

    // The shown texts (what the user reads).
    QString shownCaption() const;
    QString shownText() const;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void updateNavigation();

    AlertWindowManager *m_manager;
    QList<AlertMessage> m_messages;
    int m_current = -1;
    QLabel *m_image;
    QLabel *m_caption;
    MarkupLabel *m_text;
    QWidget *m_navigation;
    QToolButton *m_previous;
    QToolButton *m_next;
    QLabel *m_position;
    QTimer m_hideTimer;
    bool m_keptUntilClosed = false;
    QPoint m_place;
    int m_placeKept = 0;
};

// A station a driver works at without an operator (an unattended terminal, a kiosk): the alerts
// are the operator's and never stand over it, nor take a press meant for it. Where the station
// leaves no room for them (it fills the screen), they are not shown; the manager hands them to
// its held-alert receiver instead. A station is kept off for as long as it lives.
void KeepAlertsOff(QWidget *station);

// The part of the screen a label's words take (a label laid out wider than its words covers
// nothing of them beside them): its text's size within its rectangle, placed by its alignment;
// a label that wraps its words takes its whole rectangle.
QRect WordsOnScreen(const QLabel *label);

class AlertWindowManager : public QObject {
    Q_OBJECT
public:
    explicit AlertWindowManager(QObject *parent = nullptr);
    ~AlertWindowManager() override;

    int displayTime() const { return m_displayTime; }
    void setDisplayTime(int milliseconds) { m_displayTime = milliseconds; }
    QSize windowSize() const { return m_windowSize; }
    void setWindowSize(QSize size) { m_windowSize = size; }
    ImageList *images() const { return m_images; }
    void setImages(ImageList *images) { m_images = images; }
    QFont captionFont() const { return m_captionFont; }
    void setCaptionFont(const QFont &font) { m_captionFont = font; }
    QFont textFont() const { return m_textFont; }
    void setTextFont(const QFont &font) { m_textFont = font; }

    // Opens a new alert window with one message.
    AlertWindow *show(const QString &caption, const QString &text, int imageIndex);
    // Opens nothing where a driver's station leaves no room (KeepAlertsOff): then null, and the
    // message goes to the held-alert receiver.
    int count() const { return int(m_windows.size()); }
    AlertWindow *window(int index) const { return m_windows.value(index); }
    // Told each message that a driver's station kept off the screen: a window's messages when a
    // station comes up over the place where it stood, too.
    void setHeldAlertReceiver(std::function<void(const AlertMessage &)> receiver) { m_heldAlertReceiver = std::move(receiver); }

private:
    friend class AlertWindow;
    void windowClosed(AlertWindow *window);
    // None where every place on the screen stands over a driver's station.
    std::optional<QPoint> placeFor(int index) const;
    void holdOffStation(AlertWindow *window);
    void placeWindows();
    void placeWindowsSoon();
    // Whether the event may change where the alerts should stand: a window shown, gone, moved or
    // resized, or the content of the window they keep off changed.
    bool changesWhatAlertsKeepOff(const QWidget *widget, QEvent::Type type) const;
    bool eventFilter(QObject *watched, QEvent *event) override;

    int m_displayTime = 2000;
    QSize m_windowSize{300, 150};
    QPointer<ImageList> m_images;
    QFont m_captionFont;
    QFont m_textFont;
    QList<AlertWindow *> m_windows;
    QPointer<QWidget> m_watchedWindow;
    bool m_placeQueued = false;
    std::function<void(const AlertMessage &)> m_heldAlertReceiver;
};

} // namespace Ui
