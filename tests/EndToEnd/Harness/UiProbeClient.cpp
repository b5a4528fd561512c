/*
 * Questions a running program over a local socket, one line of compact JSON out and one line back.
 * The public queries build a request, pass it through ask() and turn the answer into ShownThing,
 * Rows or plain values. ask() also folds the stall figures of each answer into the three kept
 * worsts, which the destructor prints and partly checks. connectTo() has to succeed first: without
 * a connection ask() returns an empty object, which the queries pass on as an empty list, an empty
 * string, "none" or nullopt.
 */
#include "UiProbeClient.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QThread>
#include <gtest/gtest.h>
#include <iostream>

ShownThing ShownThing::from(const QJsonObject &item)
{
    ShownThing thing;
    // Keys an item leaves out get a reading here: no kind means a window, and "title" stands in
    // for a missing text or window.
    thing.kind = item.value(QStringLiteral("kind")).toString(QStringLiteral("window"));
    thing.name = item.value(QStringLiteral("name")).toString();
    thing.className = item.value(QStringLiteral("class")).toString();
    thing.text = item.value(QStringLiteral("text")).toString(item.value(QStringLiteral("title")).toString());
    thing.rect = QRect(item.value(QStringLiteral("x")).toInt(), item.value(QStringLiteral("y")).toInt(), item.value(QStringLiteral("w")).toInt(),
                       item.value(QStringLiteral("h")).toInt());
    // Left out, this means enabled, although a ShownThing made by hand starts disabled.
    thing.enabled = item.value(QStringLiteral("enabled")).toBool(true);
    thing.checked = item.value(QStringLiteral("checked")).toBool();
    // The mere presence of "down" marks a button, so false with pressable set means released, and
    // false without it means nothing was told.
    thing.pressable = item.contains(QStringLiteral("down"));
    thing.down = item.value(QStringLiteral("down")).toBool();
    thing.focus = item.value(QStringLiteral("focus")).toBool() || item.value(QStringLiteral("active")).toBool();
    thing.window = item.value(QStringLiteral("window")).toString(item.value(QStringLiteral("title")).toString());
    // The id travels as a string, since a JSON number held as a double is exact only up to 2^53.
    // An id sent as a number would read as 0 here.
    thing.windowId = item.value(QStringLiteral("windowId")).toString().toULongLong();
    thing.row = item.value(QStringLiteral("row")).toInt(-1);
    thing.column = item.value(QStringLiteral("column")).toInt(-1);
    thing.inView = item.value(QStringLiteral("inView")).toBool(true);
    thing.whole = item.value(QStringLiteral("whole")).toBool(true);
    // Three states: no key leaves -1, false gives 0, true gives 1.
    if (item.contains(QStringLiteral("ticked")))
        thing.ticked = item.value(QStringLiteral("ticked")).toBool() ? 1 : 0;
    return thing;
}

Look Look::named(const QString &name, const QString &window)
{
    Look look;
    look.name = name;
    look.window = window;
    return look;
}

Look Look::showing(const QString &text, const QString &window)
{
    Look look;
    look.text = text;
    // Kept apart from the text so that an empty text can be looked for: showing("") sends "text",
    // named() does not.
    look.hasText = true;
    look.window = window;
    return look;
}

Look Look::containing(const QString &text, const QString &window)
{
    Look look = showing(text, window);
    look.contains = true;
    return look;
}

// Sends only the criteria that are set, so an unset one does not narrow the search.
// containing("Net", "Main") becomes q "find", text "Net", contains true, window "Main".
QJsonObject Look::request() const
{
    QJsonObject request{{QStringLiteral("q"), QStringLiteral("find")}};
    if (!name.isEmpty())
        request.insert(QStringLiteral("name"), name);
    if (hasText)
        request.insert(QStringLiteral("text"), text);
    if (contains)
        request.insert(QStringLiteral("contains"), true);
    if (!className.isEmpty())
        request.insert(QStringLiteral("class"), className);
    if (!window.isEmpty())
        request.insert(QStringLiteral("window"), window);
    return request;
}

QString Look::describe() const
{
    QStringList parts;
    if (!name.isEmpty())
        parts << QStringLiteral("named %1").arg(name);
    // Both values go in with one arg() call, so a "%2" inside the shown text is not itself
    // replaced.
    if (hasText)
        parts << QStringLiteral("showing \"%1\"%2").arg(text, contains ? QStringLiteral(" (in part)") : QString());
    if (!className.isEmpty())
        parts << QStringLiteral("of class %1").arg(className);
    if (!window.isEmpty())
        parts << QStringLiteral("in a window /%1/").arg(window);
    return parts.join(QLatin1Char(' '));
}

UiProbeClient::~UiProbeClient()
{
    // Asked before the figures are judged, so a stall since the last answer still counts. If the
    // program is gone, the figures kept so far stand.
    takeWorstStall();
    std::cout << "[ FIGURE   ] the window's longest own stall on this road: " << m_worst.ms << " ms; its longest wait without running: "
              << m_worstWait.ms << " ms; on the disk: " << m_worstDisk.ms << " ms" << std::endl;
    // EXPECT rather than ASSERT, so both limits are tested and reported. The limits are inclusive:
    // a wait of 1000 ms passes, 1001 fails.
    EXPECT_LE(m_worstWait.ms, LongestWaitMs) << "The program's window waited without running (time spent waiting for a processor or on "
                                                "the disk left out) for "
                                             << m_worstWait.describe().toStdString();
    EXPECT_LE(m_worst.ms, LongestWorkMs) << "The program's window did not answer (time spent waiting for a processor left out) for "
                                         << m_worst.describe().toStdString();
}

// An endedAtMs of 12340 reads as "12.3 s". The window title is filled in last, so a percent sign
// in it cannot take up a later value.
QString UiProbeClient::Stall::describe() const
{
    return QStringLiteral("%1 ms, ending at %2, %3 s after the program "
                          "started, with the window \"%4\" active")
        .arg(ms)
        .arg(endedAt)
        .arg(double(endedAtMs) / 1000.0, 0, 'f', 1)
        .arg(window);
}

void UiProbeClient::takeWorstStall()
{
    // The answer is dropped because ask() has already kept its figures. Unconnected, nothing is
    // asked and lastError() keeps its text.
    if (isConnected())
        ask(QJsonObject{{QStringLiteral("q"), QStringLiteral("stall")}}, 10000);
}

bool UiProbeClient::connectTo(const QString &path, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // A probe of a program that has ended leaves its socket to be dropped first.
    m_socket.abort();
    // The deadline is read after a try, so even a timeout of 0 makes one attempt, and the call can
    // overrun by about a try and its pause.
    do {
        m_socket.connectToServer(path);
        if (m_socket.waitForConnected(1000))
            return true;
        // connectToServer() needs an unconnected socket, so a try still under way is dropped
        // before the next.
        m_socket.abort();
        QThread::msleep(200);
    } while (!deadline.hasExpired());
    m_error = QStringLiteral("the program's probe does not answer at %1: %2").arg(path, m_socket.errorString());
    return false;
}

QJsonObject UiProbeClient::ask(const QJsonObject &request, int timeoutMs)
{
    if (!isConnected()) {
        m_error = QStringLiteral("not connected to the probe");
        return {};
    }
    // Compact JSON holds no raw line break, so the newline can mark the end of the request.
    m_socket.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
    m_socket.flush();
    QDeadlineTimer deadline(timeoutMs);
    // Waits for a whole line, as an answer may arrive in pieces and half of one would not parse.
    while (!m_socket.canReadLine()) {
        if (deadline.hasExpired() || m_socket.state() != QLocalSocket::ConnectedState) {
            m_error = QStringLiteral("the probe gave no answer (the program is busy or gone)");
            return {};
        }
        // Sleeps at most half a second before the deadline and connection are looked at again:
        // with 30000 ms left it waits 500, with 120 left 120, with none left 1.
        m_socket.waitForReadyRead(int(qBound(qint64(1), deadline.remainingTime(), qint64(500))));
    }
    const QJsonObject answer = QJsonDocument::fromJson(m_socket.readLine()).object();
    const QJsonObject worst = answer.value(QStringLiteral("worst")).toObject();
    // Replaces all four fields together, so time and window belong to the length beside them. With
    // 1200 kept, 900 or another 1200 changes nothing and 1500 takes over; a missing object reads
    // as 0 and never wins.
    const auto keep = [](Stall &kept, const QJsonObject &told) {
        if (qint64(told.value(QStringLiteral("ms")).toDouble()) <= kept.ms)
            return;
        kept.ms = qint64(told.value(QStringLiteral("ms")).toDouble());
        kept.endedAtMs = qint64(told.value(QStringLiteral("endedAtMs")).toDouble());
        kept.endedAt = told.value(QStringLiteral("endedAt")).toString();
        kept.window = told.value(QStringLiteral("window")).toString();
    };
    keep(m_worst, worst);
    // "waiting" and "disk" lie inside "worst" but are compared separately, so the three kept
    // stalls may stem from different answers.
    keep(m_worstWait, worst.value(QStringLiteral("waiting")).toObject());
    keep(m_worstDisk, worst.value(QStringLiteral("disk")).toObject());
    // A good answer does not clear m_error, so lastError() may speak of an earlier question.
    if (!answer.value(QStringLiteral("ok")).toBool())
        m_error = answer.value(QStringLiteral("error")).toString();
    return answer;
}

// An empty list can mean no match or no answer.
QList<ShownThing> UiProbeClient::find(const Look &look)
{
    QList<ShownThing> found;
    for (const QJsonValue &item : ask(look.request()).value(QStringLiteral("items")).toArray())
        found << ShownThing::from(item.toObject());
    return found;
}

QList<ShownThing> UiProbeClient::windows()
{
    QList<ShownThing> found;
    for (const QJsonValue &item : ask({{QStringLiteral("q"), QStringLiteral("windows")}}).value(QStringLiteral("items")).toArray())
        found << ShownThing::from(item.toObject());
    return found;
}

QString UiProbeClient::activeWindow(qulonglong *windowId)
{
    const QJsonObject answer = ask({{QStringLiteral("q"), QStringLiteral("focus")}});
    if (windowId)
        *windowId = answer.value(QStringLiteral("windowId")).toString().toULongLong();
    return answer.value(QStringLiteral("window")).toString();
}

QString UiProbeClient::keyboardWindow()
{
    const QJsonObject answer = ask({{QStringLiteral("q"), QStringLiteral("focus")}});
    // The id decides, not the title: an untitled window is still reported, as "" with its id.
    if (!answer.contains(QStringLiteral("focusWindowId")))
        return QStringLiteral("none");
    return QStringLiteral("\"%1\" (window %2)").arg(answer.value(QStringLiteral("focusWindow")).toString(), answer.value(QStringLiteral("focusWindowId")).toString());
}

std::optional<ShownThing> UiProbeClient::focusWidget()
{
    const QJsonObject answer = ask({{QStringLiteral("q"), QStringLiteral("focus")}});
    if (!answer.contains(QStringLiteral("widget")))
        return std::nullopt;
    return ShownThing::from(answer.value(QStringLiteral("widget")).toObject());
}

std::optional<ShownThing> UiProbeClient::cell(const QString &view, const QString &window, const QString &header, const QString &shown,
                                              const QString &besideHeader)
{
    QJsonObject request{{QStringLiteral("q"), QStringLiteral("cell")},
                        {QStringLiteral("name"), view},
                        {QStringLiteral("window"), window},
                        {QStringLiteral("match"), shown}};
    // A list without headers (a check list, a drop-down) has its one column.
    if (header.isEmpty())
        request.insert(QStringLiteral("column"), 0);
    else
        request.insert(QStringLiteral("header"), header);
    // With header "Name", shown "Pressure" and besideHeader "Value", the probe is asked for the
    // Value cell of the row whose Name is Pressure.
    if (!besideHeader.isEmpty())
        request.insert(QStringLiteral("of"), besideHeader);
    const QJsonObject answer = ask(request);
    const QJsonArray items = answer.value(QStringLiteral("items")).toArray();
    if (items.isEmpty())
        return std::nullopt;
    // Only the first item is used, even if the answer holds more.
    return ShownThing::from(items.first().toObject());
}

std::optional<ShownThing> UiProbeClient::cellAt(const QString &view, const QString &window, int row, int column)
{
    const QJsonObject answer = ask({{QStringLiteral("q"), QStringLiteral("cell")},
                                    {QStringLiteral("name"), view},
                                    {QStringLiteral("window"), window},
                                    {QStringLiteral("row"), row},
                                    {QStringLiteral("column"), column}});
    const QJsonArray items = answer.value(QStringLiteral("items")).toArray();
    if (items.isEmpty())
        return std::nullopt;
    return ShownThing::from(items.first().toObject());
}

std::optional<UiProbeClient::Rows> UiProbeClient::rows(const QString &view, const QString &window)
{
    const QJsonObject answer = ask({{QStringLiteral("q"), QStringLiteral("rows")}, {QStringLiteral("name"), view}, {QStringLiteral("window"), window}});
    // Tests "ok" rather than the row count, so an empty view gives Rows without lines and nullopt
    // is left for failure.
    if (!answer.value(QStringLiteral("ok")).toBool())
        return std::nullopt;
    Rows rows;
    for (const QJsonValue &text : answer.value(QStringLiteral("header")).toArray())
        rows.header << text.toString();
    for (const QJsonValue &line : answer.value(QStringLiteral("rows")).toArray()) {
        QStringList texts;
        // A value that is no string becomes an empty text instead of being skipped, which keeps
        // the later cells in their columns.
        for (const QJsonValue &text : line.toArray())
            texts << text.toString();
        rows.rows << texts;
    }
    return rows;
}

std::optional<qint64> UiProbeClient::longestStallMs()
{
    // Waits up to two minutes instead of the usual 30 seconds, so a long stall can end and still
    // be measured.
    const QJsonObject answer = ask(QJsonObject{{QStringLiteral("q"), QStringLiteral("stall")}}, 120000);
    if (!answer.value(QStringLiteral("ok")).toBool())
        return std::nullopt;
    return qint64(answer.value(QStringLiteral("longestMs")).toDouble());
}
