#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QLocalSocket>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

// What the program's test probe says about one thing on the screen: a widget, an action of a
// tool bar or menu, a tab, a window or a cell of an item view.
struct ShownThing {
    QString kind; // "widget", "action", "tab", "cell", "window"
    QString name;
    QString className;
    QString text;
    QRect rect; // on the screen
    bool enabled = false;
    bool checked = false;
    bool focus = false;
    // A button: whether it is held down, and that the probe tells it.
    bool down = false;
    bool pressable = false;
    QString window;
    qulonglong windowId = 0;
    int row = -1;
    int column = -1;
    bool inView = true;
    bool whole = true; // a widget: none of it cut off by its parents' edges
    int ticked = -1; // a check list's item: 1 ticked, 0 not; -1 no check box

    QPoint center() const { return rect.center(); }
    static ShownThing from(const QJsonObject &item);
};

// What to look for: any of object name, shown text (exact, or contained), class, within the
// windows whose title matches a regular expression.
struct Look {
    QString name;
    QString text;
    bool hasText = false;
    bool contains = false;
    QString className;
    QString window;

    static Look named(const QString &name, const QString &window = QString());
    static Look showing(const QString &text, const QString &window = QString());
    static Look containing(const QString &text, const QString &window = QString());
    Look &ofClass(const QString &name)
    {
        className = name;
        return *this;
    }
    Look &in(const QString &windowPattern)
    {
        window = windowPattern;
        return *this;
    }
    QJsonObject request() const;
    QString describe() const;
};

// The test's end of the probe socket that the program opens when VENDREL_UI_PROBE names it. Each
// question waits for its answer (the program answers between its own work: a screen that is busy
// answers late, never wrongly).
//
// Every answer also says how long, at the most, the program's window thread has ever run no
// events of its own doing (the time it waited for a processor on a loaded machine left out). The
// client keeps the worst of all the programs it spoke to, and when it goes, at the end of every
// road, a worst own stall above ten seconds, or a worst wait on a server, the network or another
// program above one second, fails the test with its length and when it happened; the worst wait
// on the disk is told beside them.
class UiProbeClient {
public:
    UiProbeClient() = default;
    ~UiProbeClient();
    UiProbeClient(const UiProbeClient &) = delete;
    UiProbeClient &operator=(const UiProbeClient &) = delete;

    // A window must answer a person's click within a second. What the window's thread spends
    // waiting on something outside it (a server, the network, another program) is held to that
    // second. Its own stall is held to ten: the roads run a debug build on a loaded machine,
    // where a screen that builds in a fraction of a second on a site's computer took over three
    // seconds of processor time (a station opening in its tile at load 40), and more than ten
    // seconds without an event is a window that does not answer anywhere. A wait on the disk
    // counts in the own stall only: this machine's disk is shared with the other builds and
    // its /run/lock (a serial port's lock file, synced as the port opens) lies on it, where the
    // same sync takes a second and more under their load and no time on a site's computer.
    static constexpr qint64 LongestWaitMs = 1000;
    static constexpr qint64 LongestWorkMs = 10000;
    struct Stall {
        qint64 ms = 0;
        qint64 endedAtMs = 0; // since the program's probe began to listen
        QString endedAt;      // the clock time
        QString window;       // the window active when it ended
        QString describe() const;
    };
    // The worst own stall of the programs this client spoke to, as far as their answers told,
    // the worst time of a stall spent waiting without running (the disk left out) and the worst
    // spent waiting on the disk.
    Stall worstStall() const { return m_worst; }
    Stall worstWait() const { return m_worstWait; }
    Stall worstDiskWait() const { return m_worstDisk; }
    // Asks the program now, so that its worst up to this moment is known (before it is closed).
    void takeWorstStall();
    // Connects, trying until the program listens or the time is up.
    bool connectTo(const QString &path, int timeoutMs);
    bool isConnected() const { return m_socket.state() == QLocalSocket::ConnectedState; }

    QList<ShownThing> find(const Look &look);
    QList<ShownThing> windows();
    // The active window's title and the widget with the focus.
    QString activeWindow(qulonglong *windowId = nullptr);
    std::optional<ShownThing> focusWidget();
    // The window the platform last gave the keyboard to, as "title" (window id); "none".
    QString keyboardWindow();
    // A cell of the item view named (or shown inside the widget named; no name: the open
    // drop-down's list), the column by its header text (none: the first column) and the row by
    // the text shown in that column.
    // With besideHeader, the cell of that row under that other header (an inspector's value).
    std::optional<ShownThing> cell(const QString &view, const QString &window, const QString &header, const QString &shown,
                                   const QString &besideHeader = QString());
    std::optional<ShownThing> cellAt(const QString &view, const QString &window, int row, int column);
    // The header texts and shown rows of an item view.
    struct Rows {
        QStringList header;
        QList<QStringList> rows;
        int column(const QString &headerText) const { return int(header.indexOf(headerText)); }
        // The first column whose header begins so ("Net Total" finds "Net Total (lb)").
        int columnStartingWith(const QString &headerStart) const
        {
            for (int i = 0; i < int(header.size()); ++i)
                if (header.at(i).startsWith(headerStart))
                    return i;
            return -1;
        }
    };
    std::optional<Rows> rows(const QString &view, const QString &window);
    // The longest time in milliseconds that the program's window thread ran no events since
    // the last time this was asked: the program's own measure, whatever the machine's load
    // does to the test's clock.
    std::optional<qint64> longestStallMs();

    QString lastError() const { return m_error; }

private:
    QJsonObject ask(const QJsonObject &request, int timeoutMs = 30000);

    QLocalSocket m_socket;
    QString m_error;
    Stall m_worst;
    Stall m_worstWait;
    Stall m_worstDisk;
};
