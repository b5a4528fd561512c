#include "Platform/Ui/Dialogs/AlertWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QMoveEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include "Platform/Ui/Core/ImageList.h"
#include "Platform/Ui/Controls/MarkupLabel.h"

namespace Ui {

AlertWindow::AlertWindow(AlertWindowManager *manager)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      m_manager(manager)
{
    setObjectName(QStringLiteral("AlertWindow"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    // An alert still showing must not keep the program running after its main window closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(manager->windowSize());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 8, 6);
    auto *top = new QHBoxLayout;
    m_image = new QLabel;
    m_image->setFixedSize(20, 20);
    m_caption = new QLabel;
    m_caption->setFont(manager->captionFont());
    m_caption->setTextFormat(Qt::PlainText);
    auto *close = new QToolButton;
    close->setText(QStringLiteral("\u2715"));
    close->setAutoRaise(true);
    close->setFocusPolicy(Qt::NoFocus);
    connect(close, &QToolButton::clicked, this, &QWidget::close);
    top->addWidget(m_image);
    top->addWidget(m_caption, 1);
    top->addWidget(close, 0, Qt::AlignTop);
    layout->addLayout(top);
    m_text = new MarkupLabel;
    m_text->setFont(manager->textFont());
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_text->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_text, 1);

    m_navigation = new QWidget;
    auto *navigation = new QHBoxLayout(m_navigation);
    navigation->setContentsMargins(0, 0, 0, 0);
    m_previous = new QToolButton;
    m_previous->setText(QStringLiteral("\u25C0"));
    m_previous->setAutoRaise(true);
    m_next = new QToolButton;
    m_next->setText(QStringLiteral("\u25B6"));
    m_next->setAutoRaise(true);
    m_position = new QLabel;
    m_position->setFont(manager->textFont());
    for (QToolButton *button : {m_previous, m_next})
        button->setFocusPolicy(Qt::NoFocus);
    connect(m_previous, &QToolButton::clicked, this, [this] { setCurrentMessageIndex(m_current - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { setCurrentMessageIndex(m_current + 1); });
    navigation->addWidget(m_previous);
    navigation->addWidget(m_position);
    navigation->addWidget(m_next);
    navigation->addStretch(1);
    layout->addWidget(m_navigation);

    m_hideTimer.setSingleShot(true);
    connect(&m_hideTimer, &QTimer::timeout, this, &QWidget::close);
}

void AlertWindow::addMessage(const AlertMessage &message)
{
    m_messages.append(message);
    if (m_current < 0)
        setCurrentMessageIndex(0);
    else
        updateNavigation();
    // Every new message gets its full display time.
    if (!underMouse() && !m_keptUntilClosed)
        m_hideTimer.start(m_manager->displayTime());
    // A dialog may have come up since the window was placed.
    if (isVisible())
        m_manager->placeWindows();
}

void AlertWindow::keepUntilClosed()
{
    m_keptUntilClosed = true;
    m_hideTimer.stop();
}

void AlertWindow::setCurrentMessageIndex(int index)
{
    if (index < 0 || index >= m_messages.size())
        return;
    m_current = index;
    const AlertMessage &message = m_messages.at(index);
    m_caption->setText(message.caption);
    const QIcon icon = m_manager->images() ? m_manager->images()->icon(message.imageIndex) : QIcon();
    m_image->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(16, 16));
    m_image->setVisible(!icon.isNull());
    m_text->setMarkup(message.text);
    updateNavigation();
}

void AlertWindow::updateNavigation()
{
    m_navigation->setVisible(m_messages.size() > 1);
    m_position->setText(QStringLiteral("%1 of %2").arg(m_current + 1).arg(m_messages.size()));
    m_previous->setEnabled(m_current > 0);
    m_next->setEnabled(m_current + 1 < m_messages.size());
}

void AlertWindow::placeAt(QPoint place)
{
    m_place = place;
    m_placeKept = 0;
    move(place);
}

void AlertWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // A window manager may put a new window where it likes (the top left corner) once it
    // shows; the alert goes back to its place, a few times at most, so as never to fight it.
    if (pos() != m_place && m_placeKept < 3) {
        ++m_placeKept;
        QTimer::singleShot(0, this, [this] {
            if (pos() != m_place)
                move(m_place);
        });
    }
}

void AlertWindow::paintNow()
{
    repaint();
}

QString AlertWindow::shownCaption() const
{
    return m_caption->text();
}

QString AlertWindow::shownText() const
{
    return m_text->markup();
}

void AlertWindow::enterEvent(QEnterEvent *event)
{
    // The user is reading it: it stays while the pointer is over it.
    m_hideTimer.stop();
    QWidget::enterEvent(event);
}

void AlertWindow::leaveEvent(QEvent *event)
{
    if (!m_keptUntilClosed)
        m_hideTimer.start(m_manager->displayTime());
    QWidget::leaveEvent(event);
}

void AlertWindow::closeEvent(QCloseEvent *event)
{
    m_hideTimer.stop();
    m_manager->windowClosed(this);
    event->accept();
}

void AlertWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::ToolTipBase));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// ---------------------------------------------------------------------------------------------

AlertWindowManager::AlertWindowManager(QObject *parent) : QObject(parent)
{
    // A dialog that opens (or closes) takes the focus: the alerts already shown move off its
    // buttons, or back to their corner.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this] {
            if (!m_windows.isEmpty())
                placeWindows();
        });
}

AlertWindowManager::~AlertWindowManager()
{
    // The windows have no parent; they go with their manager.
    const QList<AlertWindow *> windows = m_windows;
    m_windows.clear();
    qDeleteAll(windows);
}

AlertWindow *AlertWindowManager::show(const QString &caption, const QString &text, int imageIndex)
{
    auto *window = new AlertWindow(this);
    // While alerts show, a dialog that comes up to wait for its answer moves them off its
    // buttons as it shows, not only once it takes the focus: on a busy machine the window
    // manager may give it the focus seconds later, and the alert would lie over its buttons
    // until then.
    if (m_windows.isEmpty() && qApp)
        qApp->installEventFilter(this);
    m_windows.append(window);
    connect(window, &QObject::destroyed, this, [this, window] {
        m_windows.removeAll(window);
        if (m_windows.isEmpty() && qApp)
            qApp->removeEventFilter(this);
    });
    window->addMessage(AlertMessage{caption, text, imageIndex});
    window->placeAt(placeFor(int(m_windows.size()) - 1));
    window->show();
    return window;
}

void AlertWindowManager::windowClosed(AlertWindow *window)
{
    m_windows.removeAll(window);
}

namespace {

QRect onScreen(const QWidget *widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// The shown buttons of a window, and the texts it shows, on the screen.
QList<QRect> buttonsOf(const QWidget *window)
{
    QList<QRect> buttons;
    for (const QAbstractButton *button : window->findChildren<QAbstractButton *>())
        if (button->isVisible())
            buttons << onScreen(button);
    return buttons;
}

QList<QRect> textsOf(const QWidget *window)
{
    QList<QRect> texts;
    for (const QLabel *label : window->findChildren<QLabel *>())
        if (label->isVisible() && !label->text().isEmpty())
            texts << onScreen(label);
    return texts;
}

qint64 overlap(const QRect &a, const QRect &b)
{
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : qint64(common.width()) * common.height();
}

} // namespace

// The corner of the screen, the alerts stacked away from it. A dialog that waits for its answer
// (the first start's wizard on a small screen) is never covered at its buttons: the alert goes
// to the corner where it covers none of them, then the fewest of its texts, then least of it.
QPoint AlertWindowManager::placeFor(int index) const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const int gap = 8;
    const int stacked = index * (m_windowSize.height() + gap);
    const int right = area.right() - m_windowSize.width() - gap;
    const int left = area.left() + gap;
    const int bottom = area.bottom() - m_windowSize.height() - gap - stacked;
    const int top = area.top() + gap + stacked;
    const QPoint corners[] = {{right, bottom}, {right, top}, {left, bottom}, {left, top}};
    const QWidget *dialog = QApplication::activeModalWidget();
    if (!dialog || !dialog->isVisible())
        return corners[0];
    const QRect dialogFrame = dialog->frameGeometry();
    const QList<QRect> buttons = buttonsOf(dialog);
    const QList<QRect> texts = textsOf(dialog);
    QPoint best = corners[0];
    qint64 bestCost = -1;
    for (const QPoint &corner : corners) {
        const QRect place(corner, m_windowSize);
        qint64 cost = overlap(place, dialogFrame);
        for (const QRect &text : texts)
            cost += overlap(place, text) * 100;
        for (const QRect &button : buttons)
            cost += overlap(place, button) * 100000;
        if (bestCost < 0 || cost < bestCost) {
            best = corner;
            bestCost = cost;
        }
    }
    return best;
}

void AlertWindowManager::placeWindows()
{
    // The dialog the windows keep off is watched: when it goes, moves or grows they move too.
    QWidget *dialog = QApplication::activeModalWidget();
    if (dialog != m_watchedDialog) {
        if (m_watchedDialog)
            m_watchedDialog->removeEventFilter(this);
        m_watchedDialog = dialog;
        if (dialog)
            dialog->installEventFilter(this);
    }
    for (int i = 0; i < m_windows.size(); ++i)
        m_windows.at(i)->placeAt(placeFor(i));
}

bool AlertWindowManager::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        const auto *widget = static_cast<QWidget *>(watched);
        if (widget->isWindow() && widget->isModal())
            QTimer::singleShot(0, this, [this] {
                if (!m_windows.isEmpty())
                    placeWindows();
            });
    }
    if (watched == m_watchedDialog) {
        switch (event->type()) {
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
            // After the event: a dialog that is hiding still counts as the one waiting.
            QTimer::singleShot(0, this, [this] {
                if (!m_windows.isEmpty())
                    placeWindows();
            });
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Ui
