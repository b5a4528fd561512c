#include "Platform/Ui/Dialogs/AlertWindow.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTextEdit>
#include <QApplication>
#include <QCloseEvent>
#include <QMoveEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

#include "Platform/Ui/Core/ImageList.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Navigation/TileControl.h"

namespace Ui {

namespace {
// The window the alerts keep off (below).
QWidget *WindowToKeepOff();

QList<QPointer<QWidget>> &DriverStations()
{
    static QList<QPointer<QWidget>> stations;
    return stations;
}

bool IsDriverStation(const QWidget *widget)
{
    for (const QPointer<QWidget> &station : DriverStations())
        if (station == widget)
            return true;
    return false;
}

// Where the drivers' stations stand on the screen now: those shown, in a window that shows.
QList<QRect> DriverStationsOnScreen()
{
    QList<QRect> places;
    for (const QPointer<QWidget> &station : DriverStations())
        if (station && station->isVisible() && !station->window()->isMinimized())
            places << QRect(station->mapToGlobal(QPoint(0, 0)), station->size());
    return places;
}
} // namespace

void KeepAlertsOff(QWidget *station)
{
    QList<QPointer<QWidget>> &stations = DriverStations();
    stations.removeAll(QPointer<QWidget>());
    if (station && !IsDriverStation(station))
        stations << station;
}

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

bool AlertWindow::keepShowingIfLast(const AlertMessage &message)
{
    if (m_messages.isEmpty() || m_messages.last().caption != message.caption || m_messages.last().text != message.text ||
        m_messages.last().imageIndex != message.imageIndex)
        return false;
    if (!underMouse() && !m_keptUntilClosed)
        m_hideTimer.start(m_manager->displayTime());
    return true;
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
    if (pos() != place)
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
    const std::optional<QPoint> place = placeFor(int(m_windows.size()));
    if (!place) {
        if (m_heldAlertReceiver)
            m_heldAlertReceiver(AlertMessage{caption, text, imageIndex});
        return nullptr;
    }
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
        else
            placeWindowsSoon();
    });
    window->addMessage(AlertMessage{caption, text, imageIndex});
    m_watchedWindow = WindowToKeepOff();
    window->placeAt(*place);
    window->show();
    return window;
}

void AlertWindowManager::windowClosed(AlertWindow *window)
{
    m_windows.removeAll(window);
    // The alerts above it stack down into its place.
    placeWindowsSoon();
}

namespace {

QRect onScreen(const QWidget *widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

qint64 overlap(const QRect &a, const QRect &b)
{
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : qint64(common.width()) * common.height();
}

} // namespace

QRect WordsOnScreen(const QLabel *label)
{
    const QRect whole(label->mapToGlobal(QPoint(0, 0)), label->size());
    if (label->wordWrap() || label->text().isEmpty())
        return label->text().isEmpty() ? QRect() : whole;
    const QSize words = label->sizeHint().boundedTo(whole.size());
    return QStyle::alignedRect(label->layoutDirection(), label->alignment(), words, whole);
}

namespace {

// What an alert standing over a window hides of it, each kind by its weight: a button hidden
// is a click lost, a value or a caption hidden is a thing the user cannot read, the rows of a
// list a little less, bare space nothing but the window's frame.
struct Covered {
    QList<QRect> buttons;
    QList<QRect> values;
    QList<QRect> lists;
    QRect frame;

    // What the window shows, less what stands behind the window over it (a dialog over its
    // owner hides what lies under it anyway).
    Covered(const QWidget *window, const QRect &behind) : frame(window ? window->frameGeometry() : QRect())
    {
        if (!window)
            return;
        for (const QWidget *widget : window->findChildren<QWidget *>()) {
            if (!widget->isVisible() || widget->window() != window)
                continue;
            const QRect place = onScreen(widget);
            if (behind.contains(place))
                continue;
            if (qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const TileItem *>(widget))
                buttons << place;
            else if (const auto *label = qobject_cast<const QLabel *>(widget))
                values << (label->text().isEmpty() ? QRect() : WordsOnScreen(label));
            else if (IsValueField(widget))
                values << place;
            else if (const auto *view = qobject_cast<const QAbstractItemView *>(widget))
                lists << onScreen(view->viewport());
        }
    }
    static bool IsValueField(const QWidget *widget)
    {
        return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget)
               || qobject_cast<const QTextEdit *>(widget) || qobject_cast<const QPlainTextEdit *>(widget) || qobject_cast<const QProgressBar *>(widget);
    }
    qint64 costOf(const QRect &place) const
    {
        qint64 cost = overlap(place, frame);
        for (const QRect &list : lists)
            cost += overlap(place, list) * 10;
        for (const QRect &value : values)
            cost += overlap(place, value) * 1000;
        for (const QRect &button : buttons)
            cost += overlap(place, button) * 100000;
        return cost;
    }
};

// The title bars of the program's windows: where the user takes a window to move it. An alert
// over one (a tool window's in a corner) takes the drag, so a title bar is covered only where
// there is no other place, as an alert already shown is.
QList<QRect> TitleBarsOnScreen()
{
    QList<QRect> bars;
    for (const QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || qobject_cast<const AlertWindow *>(window) || window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip)
            continue;
        const QRect frame = window->frameGeometry();
        const int title = window->geometry().top() - frame.top();
        if (title > 0)
            bars << QRect(frame.left(), frame.top(), frame.width(), title);
    }
    return bars;
}

// The window a dialog that waits stands over: its owner, the window the dialog was opened from.
QWidget *OwnerOf(const QWidget *dialog)
{
    QWidget *owner = dialog && dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    return owner && owner != dialog && owner->isVisible() ? owner : nullptr;
}

// The window the alerts keep off: the dialog that waits for its answer, else the window the user
// works in (a maximised main window with its pages); none while the program has no window active.
QWidget *WindowToKeepOff()
{
    if (QWidget *dialog = QApplication::activeModalWidget(); dialog && dialog->isVisible())
        return dialog;
    QWidget *active = QApplication::activeWindow();
    return active && active->isVisible() && !qobject_cast<AlertWindow *>(active) ? active : nullptr;
}

} // namespace

// The bottom right corner of the screen, the alerts stacked upwards from it, where the window the
// user works in shows nothing there. Where it does (a wizard's Next, a page's Save, a value), the
// alert goes to the place where it covers no button, then the least of the values and captions,
// then the least of the window: along the right edge upwards first, then the bottom edge
// leftwards, the top edge, the left edge, then the screen's inside row by row from the bottom
// right. Alerts already shown are never covered, nor is a driver's station at all.
std::optional<QPoint> AlertWindowManager::placeFor(int index) const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const int gap = 8;
    const QSize size = m_windowSize;
    const int right = area.right() - size.width() - gap, left = area.left() + gap;
    const int bottom = area.bottom() - size.height() - gap, top = area.top() + gap;
    QList<QRect> shown;
    for (int i = 0; i < index && i < m_windows.size(); ++i)
        shown << QRect(m_windows.at(i)->place(), size);
    // The stacked places first, so that alerts over nothing stack as they always did.
    QList<QPoint> candidates;
    for (int y = bottom; y >= top; y -= size.height() + gap)
        candidates << QPoint(right, y);
    const int step = 24;
    for (int y = bottom; y >= top; y -= step)
        candidates << QPoint(right, y);
    for (int x = right; x >= left; x -= step)
        candidates << QPoint(x, bottom);
    for (int x = right; x >= left; x -= step)
        candidates << QPoint(x, top);
    for (int y = bottom; y >= top; y -= step)
        candidates << QPoint(left, y);
    // A window as large as the screen may leave room only inside: a bare stretch of a page.
    for (int y = bottom; y >= top; y -= step)
        for (int x = right; x >= left; x -= step)
            candidates << QPoint(x, y);
    // The window the user works in first; the window a waiting dialog stands over (the main
    // window behind the first start's wizard) next, a hundredth as much.
    const QWidget *kept = WindowToKeepOff();
    const Covered covered(kept, QRect());
    const QWidget *owner = kept && kept->isModal() ? OwnerOf(kept) : nullptr;
    const Covered beneath(owner, kept ? kept->frameGeometry() : QRect());
    const QList<QRect> titleBars = TitleBarsOnScreen();
    const QList<QRect> stations = DriverStationsOnScreen();
    std::optional<QPoint> best;
    qint64 bestCost = -1;
    for (const QPoint &candidate : std::as_const(candidates)) {
        const QRect place(candidate, size);
        if (std::any_of(stations.cbegin(), stations.cend(), [&](const QRect &station) { return station.intersects(place); }))
            continue;
        qint64 cost = covered.costOf(place) * 100 + (owner ? beneath.costOf(place) : 0);
        for (const QRect &bar : titleBars)
            cost += overlap(place, bar) * 1000000000;
        for (const QRect &other : std::as_const(shown))
            cost += overlap(place, other.adjusted(-gap / 2, -gap / 2, gap / 2, gap / 2)) * 1000000000;
        if (bestCost < 0 || cost < bestCost) {
            best = candidate;
            bestCost = cost;
            if (cost == 0)
                break;
        }
    }
    return best;
}

void AlertWindowManager::placeWindows()
{
    // The window the alerts keep off: when it goes, moves or grows, or its content changes,
    // they move too.
    m_watchedWindow = WindowToKeepOff();
    const QList<AlertWindow *> windows = m_windows;
    for (AlertWindow *window : windows) {
        const qsizetype index = m_windows.indexOf(window);
        if (index < 0)
            continue;
        if (const std::optional<QPoint> place = placeFor(int(index)))
            window->placeAt(*place);
        else
            holdOffStation(window);
    }
}

// A driver's station came up where the alert stood and leaves it no room: the alert goes, its
// messages to the receiver of those held.
void AlertWindowManager::holdOffStation(AlertWindow *window)
{
    m_windows.removeAll(window);
    if (m_heldAlertReceiver)
        for (const AlertMessage &message : window->messages())
            m_heldAlertReceiver(message);
    window->close();
}

void AlertWindowManager::placeWindowsSoon()
{
    // After the event, once for all that came together: a window that is hiding still counts as
    // the one the alerts keep off while its Hide is delivered, and a page laid out anew moves
    // many widgets at once.
    if (m_placeQueued)
        return;
    m_placeQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_placeQueued = false;
        if (!m_windows.isEmpty())
            placeWindows();
    });
}

bool AlertWindowManager::changesWhatAlertsKeepOff(const QWidget *widget, QEvent::Type type) const
{
    switch (type) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::LayoutRequest:
        break;
    default:
        return false;
    }
    // A driver's station that comes, goes or moves, whichever window holds it.
    if (IsDriverStation(widget) && type != QEvent::LayoutRequest)
        return true;
    const QWidget *window = widget->window();
    if (qobject_cast<const AlertWindow *>(window) || window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip)
        return false;
    // Inside the window kept off: a page's next step (a button that comes up, a caption whose
    // words grow, a part laid out anew).
    if (window == m_watchedWindow)
        return true;
    // Any other window that shows, goes, moves or grows: a dialog that comes up to wait for its
    // answer, a title bar the alerts keep off.
    return widget->isWindow() && type != QEvent::LayoutRequest;
}

bool AlertWindowManager::eventFilter(QObject *watched, QEvent *event)
{
    if (watched->isWidgetType() && changesWhatAlertsKeepOff(static_cast<QWidget *>(watched), event->type()))
        placeWindowsSoon();
    return QObject::eventFilter(watched, event);
}

} // namespace Ui
