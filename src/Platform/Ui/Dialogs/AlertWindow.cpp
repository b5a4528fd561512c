#include "Platform/Ui/Dialogs/AlertWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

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

AlertWindowManager::AlertWindowManager(QObject *parent) : QObject(parent) {}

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
    m_windows.append(window);
    connect(window, &QObject::destroyed, this, [this, window] { m_windows.removeAll(window); });
    window->addMessage(AlertMessage{caption, text, imageIndex});
    window->move(placeFor(int(m_windows.size()) - 1));
    window->show();
    return window;
}

void AlertWindowManager::windowClosed(AlertWindow *window)
{
    m_windows.removeAll(window);
}

QPoint AlertWindowManager::placeFor(int index) const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const int gap = 8;
    return QPoint(area.right() - m_windowSize.width() - gap,
                  area.bottom() - (index + 1) * (m_windowSize.height() + gap));
}

} // namespace Ui
