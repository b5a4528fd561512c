#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;
class QWidget;

// A read-only window on the program's screens for the tests that drive the built program under
// X: it says where a widget is and what it shows, so that a test can point and type through X as
// a person does, wherever the layout puts things. It listens only when the environment variable
// VENDREL_UI_PROBE names a socket path (a local socket only this user may open) and answers one
// JSON object per request line. It never clicks, types or changes anything.
//
// Requests (one JSON object a line), each answered by {"ok": true, ...} or {"ok": false, "error"}:
//   {"q": "windows"}                      the visible top-level windows
//   {"q": "focus"}                        the active window and the widget with the keyboard focus
//   {"q": "find", "name": N, "text": T, "class": C, "window": W, "contains": bool}
//                                         visible widgets (and tool bar and menu actions, tab bar
//                                         tabs, window titles) by object name, shown text and class,
//                                         within windows whose title matches the regular expression W
//   {"q": "cell", "name": N, "window": W, "row": R, "column": C, "header": H, "match": M, "of": O}
//                                         the cell of an item view (N names the view or a widget
//                                         around it); the column by number or header text, the
//                                         row by number or by the text M shown in that column (a
//                                         tree's rows count in the order they show, branches
//                                         included), and with O the cell of that row under the
//                                         header O; without N, the list of the drop-down
//                                         that is open
//   {"q": "rows", "name": N, "window": W} the header texts and every row's shown texts of a view
//   {"q": "stall"}                        {"longestMs": N, "longestOwnMs": O}: the longest time
//                                         the window's thread ran no events since the last such
//                                         question (since the probe listened, the first time);
//                                         O the same less the time the thread waited for a
//                                         processor (the machine's load, not the program's work)
// Every answer carries "worst": {"ms", "endedAtMs", "endedAt", "window", "waiting": {the same},
// "disk": {the same}}, the longest own stall since the probe listened while a window showed, when
// it ended (ms since then, and the clock time "HH:mm:ss.zzz") and the title of the window then
// active; "waiting" the longest time of a stall that the thread spent neither running, nor waiting
// for a processor, nor waiting on the disk (waiting on a server, the network, another program or
// a thread of its own); "disk" the longest time of a stall it spent waiting on the disk.
class UiProbe : public QObject {
    Q_OBJECT
public:
    explicit UiProbe(QObject *parent = nullptr);
    ~UiProbe() override;

    // Starts listening on the path that VENDREL_UI_PROBE names; does nothing without it. An
    // existing file at the path is left alone and the probe stays off.
    void ListenWhereTheEnvironmentSays();
    bool Listen(const QString &path);
    QString ErrorText() const { return m_error; }

    // The answer to one request line (public for the probe's own test).
    static QJsonObject Answer(const QByteArray &request);

private:
    void acceptConnection();
    void readRequests(QLocalSocket *socket);

    QLocalServer *m_server = nullptr;
    QString m_error;
};
