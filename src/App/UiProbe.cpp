#include "App/UiProbe.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QTime>
#include <QTimer>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolBar>
#include <QWindow>

#include <algorithm>
#include <tuple>
#include <utility>

#include "App/ThreadDiskWait.h"
#include "Platform/Ui/Controls/Gauge.h"

namespace {

// How long the window's thread went without running its events: a timer there wants to tick
// every TickMs; the longest gap between two ticks, less that interval, since it was last asked.
// A window that does not answer a click or a paint is a thread that does not tick.
//
// On a loaded computer a thread may be ready to run and still wait for a processor: that time is
// the machine's, not the program's. The kernel counts per thread the time it ran and the time it
// waited on a run queue (the first two figures of /proc/thread-self/schedstat); what is left of a
// gap once the run-queue wait is taken off is the program's own: the window's thread at work, or
// waiting for something without running. Of that wait, the time the thread was found waiting on
// the disk (ThreadDiskWait) is told apart from the rest, the waits on a server, the network or
// another program: a shared disk under load (a serial port's lock file synced as the port opens)
// holds it for a second and more where a site's computer takes no time at all. Those figures
// count only from a tick at which the program showed a window (before the first one shows there
// is nothing to answer). The run's worst own stall, its worst wait without running and its worst
// wait on the disk are kept for the whole run, each with when it ended, so that a test can ask at
// its end whether the window ever stopped answering.
constexpr int TickMs = 50;

struct Stall {
    qint64 ms = 0;
    qint64 endedAtMs = 0;
    QString endedAt;
    QString window;
};

struct AnswerClock {
    QElapsedTimer sinceTick;
    QElapsedTimer sinceListen;
    // Of the window's thread at the last tick: nanoseconds run and waited on a run queue; -1 unknown.
    qint64 ranNs = -1;
    qint64 waitedNs = -1;
    bool windowShown = false; // at the last tick
    qint64 longestMs = 0;
    qint64 longestOwnMs = 0;
    Stall worstOwn;
    Stall worstWait;
    Stall worstDisk;
};

AnswerClock &answerClock()
{
    static AnswerClock clock;
    return clock;
}

ThreadDiskWait &windowThreadDiskWait()
{
    static ThreadDiskWait watch;
    return watch;
}

// Nanoseconds the calling thread has run and waited on a run queue so far; -1 where the kernel
// does not say.
std::pair<qint64, qint64> threadSchedule()
{
    QFile file(QStringLiteral("/proc/thread-self/schedstat"));
    if (!file.open(QIODevice::ReadOnly))
        return {-1, -1};
    const QList<QByteArray> figures = file.readAll().simplified().split(' ');
    bool ranOk = false, waitedOk = false;
    const qint64 ran = figures.size() >= 2 ? figures.at(0).toLongLong(&ranOk) : -1;
    const qint64 waited = figures.size() >= 2 ? figures.at(1).toLongLong(&waitedOk) : -1;
    return {ranOk ? ran : -1, waitedOk ? waited : -1};
}

// Whether the program shows a window that a person could click on.
bool windowShown()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), [](const QWidget *window) { return window->isVisible() && !window->isMinimized(); });
}

void note(Stall &worst, qint64 ms, const AnswerClock &clock)
{
    if (ms <= worst.ms)
        return;
    worst.ms = ms;
    worst.endedAtMs = clock.sinceListen.elapsed();
    worst.endedAt = QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz"));
    const QWidget *active = QApplication::activeWindow();
    worst.window = active ? active->windowTitle() : QString();
}

void tick()
{
    AnswerClock &clock = answerClock();
    const qint64 gapMs = clock.sinceTick.restart() - TickMs;
    const auto [ran, waited] = threadSchedule();
    const bool known = ran >= 0 && waited >= 0 && clock.ranNs >= 0 && clock.waitedNs >= 0;
    const qint64 machineMs = known ? (waited - clock.waitedNs) / 1000000 : 0;
    const qint64 ranMs = known ? (ran - clock.ranNs) / 1000000 : 0;
    clock.ranNs = ran;
    clock.waitedNs = waited;
    // Before the first window shows (the start's own work) there is nothing to answer.
    const bool shownBefore = clock.windowShown;
    clock.windowShown = windowShown();
    const qint64 ownMs = shownBefore ? gapMs - machineMs : 0;
    const qint64 diskMs = windowThreadDiskWait().TakeMs();
    clock.longestMs = std::max(clock.longestMs, gapMs);
    clock.longestOwnMs = std::max(clock.longestOwnMs, ownMs);
    note(clock.worstOwn, ownMs, clock);
    if (known && shownBefore) {
        const qint64 offProcessorMs = ownMs - ranMs;
        const qint64 onDiskMs = std::clamp<qint64>(diskMs, 0, std::max<qint64>(offProcessorMs, 0));
        note(clock.worstWait, offProcessorMs - onDiskMs, clock);
        note(clock.worstDisk, onDiskMs, clock);
    }
}

QJsonObject stallObject(const Stall &stall)
{
    return QJsonObject{{QStringLiteral("ms"), std::max<qint64>(stall.ms, 0)},
                       {QStringLiteral("endedAtMs"), stall.endedAtMs},
                       {QStringLiteral("endedAt"), stall.endedAt},
                       {QStringLiteral("window"), stall.window}};
}

// The run's worst own stall and worst wait without running, carried by every answer so that the
// other end knows them even when it never asks.
QJsonObject worstStall()
{
    QJsonObject worst = stallObject(answerClock().worstOwn);
    worst.insert(QStringLiteral("waiting"), stallObject(answerClock().worstWait));
    worst.insert(QStringLiteral("disk"), stallObject(answerClock().worstDisk));
    return worst;
}

// Read once, the figures since the last question start again; the run's worst stays.
QJsonObject stall()
{
    AnswerClock &clock = answerClock();
    tick();
    const qint64 longest = std::max<qint64>(clock.longestMs, 0);
    const qint64 longestOwn = std::max<qint64>(clock.longestOwnMs, 0);
    clock.longestMs = 0;
    clock.longestOwnMs = 0;
    return QJsonObject{{QStringLiteral("ok"), true},
                       {QStringLiteral("longestMs"), longest},
                       {QStringLiteral("longestOwnMs"), longestOwn},
                       {QStringLiteral("worst"), worstStall()}};
}

// Texts as a person reads them: no mnemonic marks, no markup, runs of white space as one blank.
QString shownText(QString text)
{
    if (Qt::mightBeRichText(text))
        text = QTextDocumentFragment::fromHtml(text).toPlainText();
    text.replace(QLatin1String("&&"), QString(QChar(0x1)));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(0x1), QLatin1Char('&'));
    return text.simplified();
}

QString widgetText(const QWidget *widget)
{
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    // A password shows as its dots, here too.
    if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
        return edit->echoMode() == QLineEdit::Normal ? edit->text() : edit->displayText();
    if (const auto *combo = qobject_cast<const QComboBox *>(widget))
        return combo->currentText();
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(widget))
        return spin->text();
    if (const auto *group = qobject_cast<const QGroupBox *>(widget))
        return group->title();
    if (const auto *edit = qobject_cast<const QTextEdit *>(widget))
        return edit->toPlainText();
    if (const auto *edit = qobject_cast<const QPlainTextEdit *>(widget))
        return edit->toPlainText();
    if (const auto *gauge = qobject_cast<const Ui::GaugeControl *>(widget)) {
        // What its digital display shows: the live weight of a scale.
        for (const Ui::GaugeScale *scale : gauge->scales())
            if (scale->isDigital())
                return scale->text();
        return QString();
    }
    if (widget->isWindow())
        return widget->windowTitle();
    if (const auto *secret = widget->findChild<const QLineEdit *>(); secret && secret->echoMode() != QLineEdit::Normal)
        return secret->displayText();
    for (const char *property : {"text", "caption", "title"}) {
        const QVariant value = widget->property(property);
        if (value.typeId() == QMetaType::QString)
            return value.toString();
    }
    return QString();
}

QJsonObject rectObject(const QRect &rect)
{
    return {{QStringLiteral("x"), rect.x()},
            {QStringLiteral("y"), rect.y()},
            {QStringLiteral("w"), rect.width()},
            {QStringLiteral("h"), rect.height()},
            {QStringLiteral("cx"), rect.center().x()},
            {QStringLiteral("cy"), rect.center().y()}};
}

// The part of the widget that is not hidden by its parents' edges, on the screen.
QRect shownRect(const QWidget *widget)
{
    const QRect visible = widget->visibleRegion().boundingRect();
    return QRect(widget->mapToGlobal(visible.topLeft()), visible.size());
}

QJsonObject windowOf(const QWidget *widget)
{
    const QWidget *window = widget->window();
    return {{QStringLiteral("window"), window->windowTitle()}, {QStringLiteral("windowId"), QString::number(window->effectiveWinId())}};
}

QJsonObject describe(const QWidget *widget, const QString &kind, const QString &text, const QRect &rect, bool enabled, bool checked)
{
    QJsonObject item = rectObject(rect);
    item.insert(QStringLiteral("kind"), kind);
    item.insert(QStringLiteral("name"), widget->objectName());
    item.insert(QStringLiteral("class"), QString::fromLatin1(widget->metaObject()->className()));
    item.insert(QStringLiteral("text"), shownText(text));
    item.insert(QStringLiteral("enabled"), enabled);
    item.insert(QStringLiteral("checked"), checked);
    item.insert(QStringLiteral("focus"), widget->hasFocus());
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        item.insert(QStringLiteral("down"), button->isDown());
    const QJsonObject window = windowOf(widget);
    for (auto it = window.constBegin(); it != window.constEnd(); ++it)
        item.insert(it.key(), it.value());
    return item;
}

QJsonObject describeWidget(const QWidget *widget)
{
    bool checked = false;
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        checked = button->isChecked();
    else if (const auto *group = qobject_cast<const QGroupBox *>(widget))
        checked = group->isChecked();
    QRect rect = shownRect(widget);
    // A check box or radio button takes a click only on its box and its text, not in the rest of
    // a row it is stretched over: the place to click is that part.
    if (qobject_cast<const QCheckBox *>(widget) || qobject_cast<const QRadioButton *>(widget))
        rect.setWidth(qMin(rect.width(), widget->sizeHint().width()));
    QJsonObject item = describe(widget, QStringLiteral("widget"), widgetText(widget), rect, widget->isEnabled(), checked);
    // Whether none of it is cut off by its parents' edges (a screen too big for its place).
    item.insert(QStringLiteral("whole"), widget->visibleRegion().boundingRect() == widget->rect());
    return item;
}

// The visible top-level windows whose title matches the pattern (every one without a pattern).
QList<QWidget *> shownWindows(const QString &pattern)
{
    const QRegularExpression title(pattern);
    QList<QWidget *> windows;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && !window->isMinimized() && (pattern.isEmpty() || title.match(window->windowTitle()).hasMatch()))
            windows << window;
    }
    return windows;
}

// The shown widgets of those windows, each once: a dialog is a window of its own, not a part of
// the window it belongs to.
QList<QWidget *> shownWidgets(const QString &windowPattern)
{
    QList<QWidget *> widgets;
    for (QWidget *window : shownWindows(windowPattern)) {
        widgets << window;
        for (QWidget *child : window->findChildren<QWidget *>()) {
            if (child->isVisible() && child->window() == window)
                widgets << child;
        }
    }
    return widgets;
}

struct Criteria {
    QString name;
    QString text;
    QString className;
    bool contains = false;

    bool textMatches(const QString &candidate) const
    {
        if (text.isNull())
            return true;
        const QString shown = shownText(candidate);
        const QString wanted = shownText(text);
        return contains ? shown.contains(wanted, Qt::CaseInsensitive) : shown == wanted;
    }
    bool widgetMatches(const QWidget *widget) const
    {
        return (name.isEmpty() || widget->objectName() == name) && (className.isEmpty() || widget->inherits(className.toLatin1().constData()));
    }
};

// The actions of tool bars, menus and menu bars that show the text or carry the name (a menu's
// entry named after the link it stands for), and the tabs of tab bars that show the text.
void findParts(QWidget *widget, const Criteria &criteria, QJsonArray &found)
{
    if ((criteria.text.isNull() && criteria.name.isEmpty()) || !criteria.className.isEmpty())
        return;
    const auto actionItem = [&](QAction *action, const QRect &local) {
        if (!action->isVisible() || action->isSeparator() || !criteria.textMatches(action->text()))
            return;
        if (!criteria.name.isEmpty() && action->objectName() != criteria.name)
            return;
        QJsonObject item = describe(widget, QStringLiteral("action"), action->text(), QRect(widget->mapToGlobal(local.topLeft()), local.size()),
                                    action->isEnabled(), action->isChecked());
        item.insert(QStringLiteral("name"), action->objectName());
        found << item;
    };
    if (auto *menu = qobject_cast<QMenu *>(widget)) {
        for (QAction *action : menu->actions())
            actionItem(action, menu->actionGeometry(action));
    } else if (auto *bar = qobject_cast<QMenuBar *>(widget)) {
        for (QAction *action : bar->actions())
            actionItem(action, bar->actionGeometry(action));
    } else if (auto *tools = qobject_cast<QToolBar *>(widget)) {
        for (QAction *action : tools->actions()) {
            // A tool button shows the action itself and is found as a widget.
            if (const QWidget *button = tools->widgetForAction(action); button && !qobject_cast<const QAbstractButton *>(button))
                actionItem(action, button->geometry());
        }
    } else if (auto *tabs = qobject_cast<QTabBar *>(widget)) {
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->isTabVisible(i) && criteria.textMatches(tabs->tabText(i)) && criteria.name.isEmpty()) {
                const QRect tab = tabs->tabRect(i);
                QJsonObject item = describe(tabs, QStringLiteral("tab"), tabs->tabText(i), QRect(tabs->mapToGlobal(tab.topLeft()), tab.size()),
                                            tabs->isTabEnabled(i), tabs->currentIndex() == i);
                item.insert(QStringLiteral("index"), i);
                found << item;
            }
        }
    }
}

QJsonObject find(const QJsonObject &request)
{
    Criteria criteria;
    criteria.name = request.value(QStringLiteral("name")).toString();
    if (request.contains(QStringLiteral("text")))
        criteria.text = request.value(QStringLiteral("text")).toString(QStringLiteral(""));
    criteria.className = request.value(QStringLiteral("class")).toString();
    criteria.contains = request.value(QStringLiteral("contains")).toBool();
    QJsonArray found;
    for (QWidget *widget : shownWidgets(request.value(QStringLiteral("window")).toString())) {
        // A window's title is what "windows" tells; a text names the things inside it.
        const bool titleOnly = widget->isWindow() && !criteria.text.isNull();
        if (!titleOnly && criteria.widgetMatches(widget) && criteria.textMatches(widgetText(widget)) && !shownRect(widget).isEmpty())
            found << describeWidget(widget);
        findParts(widget, criteria, found);
    }
    return {{QStringLiteral("ok"), true}, {QStringLiteral("items"), found}};
}

// The item view that the name stands for: the view itself, or the largest view shown inside it.
QAbstractItemView *viewNamed(const QString &name, const QString &windowPattern)
{
    // Without a name: the list of the drop-down that is open (a combo box's).
    if (name.isEmpty()) {
        QWidget *popup = QApplication::activePopupWidget();
        return popup ? popup->findChild<QAbstractItemView *>() : nullptr;
    }
    for (QWidget *widget : shownWidgets(windowPattern)) {
        if (widget->objectName() != name)
            continue;
        if (auto *view = qobject_cast<QAbstractItemView *>(widget))
            return view;
        QAbstractItemView *largest = nullptr;
        for (QAbstractItemView *view : widget->findChildren<QAbstractItemView *>()) {
            if (!view->isVisible() || qobject_cast<QHeaderView *>(view) || !view->model())
                continue;
            const auto area = [](const QWidget *w) { return qint64(w->width()) * w->height(); };
            if (!largest || area(view) > area(largest))
                largest = view;
        }
        if (largest)
            return largest;
    }
    return nullptr;
}

bool columnShown(const QAbstractItemView *view, int column)
{
    if (const auto *header = view->findChild<QHeaderView *>(); header && header->orientation() == Qt::Horizontal)
        return !header->isSectionHidden(column);
    return true;
}

QJsonObject error(const QString &text)
{
    return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), text}};
}

// The rows of a view's model in the order they show, the rows of a tree's branches below their
// branch (the categories of an inspector and their fields).
QList<QModelIndex> allRows(const QAbstractItemModel *model, const QModelIndex &parent = QModelIndex())
{
    QList<QModelIndex> found;
    for (int r = 0; r < model->rowCount(parent); ++r) {
        const QModelIndex row = model->index(r, 0, parent);
        found << row;
        if (model->hasChildren(row))
            found << allRows(model, row);
    }
    return found;
}

int columnOf(const QAbstractItemView *view, const QString &header)
{
    const QAbstractItemModel *model = view->model();
    const QString wanted = shownText(header);
    for (int c = 0; c < model->columnCount(); ++c) {
        if (columnShown(view, c) && shownText(model->headerData(c, Qt::Horizontal).toString()) == wanted)
            return c;
    }
    return -1;
}

QJsonObject cell(const QJsonObject &request)
{
    QAbstractItemView *view = viewNamed(request.value(QStringLiteral("name")).toString(), request.value(QStringLiteral("window")).toString());
    if (!view)
        return error(QStringLiteral("no item view of that name is shown"));
    const QAbstractItemModel *model = view->model();
    int column = request.value(QStringLiteral("column")).toInt(-1);
    if (request.contains(QStringLiteral("header")))
        column = columnOf(view, request.value(QStringLiteral("header")).toString());
    if (column < 0 || column >= model->columnCount())
        return error(QStringLiteral("no such column"));
    const QList<QModelIndex> rows = allRows(model);
    int row = request.value(QStringLiteral("row")).toInt(-1);
    if (request.contains(QStringLiteral("match"))) {
        const QString wanted = shownText(request.value(QStringLiteral("match")).toString());
        row = -1;
        for (int r = 0; r < rows.size() && row < 0; ++r) {
            if (shownText(rows.at(r).siblingAtColumn(column).data().toString()) == wanted)
                row = r;
        }
    }
    if (row < 0 || row >= rows.size())
        return error(QStringLiteral("no such row"));
    // The cell of that row in another column: the value beside an inspector's caption.
    if (request.contains(QStringLiteral("of")))
        column = columnOf(view, request.value(QStringLiteral("of")).toString());
    if (column < 0)
        return error(QStringLiteral("no such column"));
    const QModelIndex index = rows.at(row).siblingAtColumn(column);
    const QRect local = view->visualRect(index);
    QJsonObject item = describe(view, QStringLiteral("cell"), index.data().toString(),
                                QRect(view->viewport()->mapToGlobal(local.topLeft()), local.size()), view->isEnabled(),
                                view->selectionModel() && view->selectionModel()->isSelected(index));
    item.insert(QStringLiteral("row"), row);
    item.insert(QStringLiteral("column"), column);
    item.insert(QStringLiteral("inView"), !local.isEmpty() && view->viewport()->rect().contains(local.center()));
    item.insert(QStringLiteral("current"), view->currentIndex() == index);
    // A ticked item of a check list.
    if (const QVariant check = index.data(Qt::CheckStateRole); check.isValid())
        item.insert(QStringLiteral("ticked"), check.toInt() == Qt::Checked);
    return {{QStringLiteral("ok"), true}, {QStringLiteral("items"), QJsonArray{item}}};
}

QJsonObject rows(const QJsonObject &request)
{
    QAbstractItemView *view = viewNamed(request.value(QStringLiteral("name")).toString(), request.value(QStringLiteral("window")).toString());
    if (!view)
        return error(QStringLiteral("no item view of that name is shown"));
    const QAbstractItemModel *model = view->model();
    QJsonArray header;
    for (int c = 0; c < model->columnCount(); ++c)
        header << (columnShown(view, c) ? shownText(model->headerData(c, Qt::Horizontal).toString()) : QString());
    QJsonArray lines;
    for (const QModelIndex &row : allRows(model)) {
        QJsonArray line;
        for (int c = 0; c < model->columnCount(); ++c)
            line << row.siblingAtColumn(c).data().toString();
        lines << line;
    }
    return {{QStringLiteral("ok"), true}, {QStringLiteral("header"), header}, {QStringLiteral("rows"), lines}};
}

QJsonObject windows()
{
    QJsonArray found;
    for (QWidget *window : shownWindows(QString())) {
        QJsonObject item = rectObject(window->geometry());
        item.insert(QStringLiteral("title"), window->windowTitle());
        item.insert(QStringLiteral("name"), window->objectName());
        item.insert(QStringLiteral("class"), QString::fromLatin1(window->metaObject()->className()));
        item.insert(QStringLiteral("active"), window->isActiveWindow());
        item.insert(QStringLiteral("modal"), window->isModal());
        item.insert(QStringLiteral("windowId"), QString::number(window->effectiveWinId()));
        found << item;
    }
    return {{QStringLiteral("ok"), true}, {QStringLiteral("items"), found}};
}

QJsonObject focus()
{
    QJsonObject answer{{QStringLiteral("ok"), true}};
    if (const QWidget *active = QApplication::activeWindow()) {
        answer.insert(QStringLiteral("window"), active->windowTitle());
        answer.insert(QStringLiteral("windowId"), QString::number(active->effectiveWinId()));
    }
    // The window the platform last said has the keyboard; beside the active window above it tells
    // a focus the program never heard of from one it heard of and lost.
    if (const QWindow *window = QGuiApplication::focusWindow()) {
        answer.insert(QStringLiteral("focusWindow"), window->title());
        answer.insert(QStringLiteral("focusWindowId"), QString::number(window->winId()));
    }
    if (const QWidget *widget = QApplication::focusWidget())
        answer.insert(QStringLiteral("widget"), describeWidget(widget));
    if (const QWidget *popup = QApplication::activePopupWidget())
        answer.insert(QStringLiteral("popup"), QString::fromLatin1(popup->metaObject()->className()));
    return answer;
}

} // namespace

UiProbe::UiProbe(QObject *parent) : QObject(parent) {}

UiProbe::~UiProbe() = default;

void UiProbe::ListenWhereTheEnvironmentSays()
{
    const QString path = qEnvironmentVariable("VENDREL_UI_PROBE");
    if (!path.isEmpty() && !Listen(path))
        qWarning("The test probe does not listen at %s: %s", qPrintable(path), qPrintable(m_error));
}

bool UiProbe::Listen(const QString &path)
{
    // Never in the place of something that is there already: the path is the caller's own.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
        m_error = QStringLiteral("something is at that path already");
        return false;
    }
    delete m_server;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path)) {
        m_error = m_server->errorString();
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &UiProbe::acceptConnection);
    auto *ticks = new QTimer(this);
    ticks->setInterval(TickMs);
    connect(ticks, &QTimer::timeout, this, &tick);
    answerClock() = AnswerClock();
    answerClock().sinceTick.start();
    answerClock().sinceListen.start();
    std::tie(answerClock().ranNs, answerClock().waitedNs) = threadSchedule();
    windowThreadDiskWait().WatchCallingThread();
    windowThreadDiskWait().TakeMs();
    ticks->start();
    return true;
}

void UiProbe::acceptConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequests(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void UiProbe::readRequests(QLocalSocket *socket)
{
    while (socket->canReadLine()) {
        QJsonObject answer = Answer(socket->readLine());
        answer.insert(QStringLiteral("worst"), worstStall());
        socket->write(QJsonDocument(answer).toJson(QJsonDocument::Compact) + '\n');
    }
}

QJsonObject UiProbe::Answer(const QByteArray &request)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(request, &parseError);
    if (!document.isObject())
        return error(QStringLiteral("not a JSON object: ") + parseError.errorString());
    const QJsonObject query = document.object();
    const QString kind = query.value(QStringLiteral("q")).toString();
    if (kind == QLatin1String("windows"))
        return windows();
    if (kind == QLatin1String("focus"))
        return focus();
    if (kind == QLatin1String("find"))
        return find(query);
    if (kind == QLatin1String("cell"))
        return cell(query);
    if (kind == QLatin1String("rows"))
        return rows(query);
    if (kind == QLatin1String("stall"))
        return stall();
    return error(QStringLiteral("unknown request: ") + kind);
}
