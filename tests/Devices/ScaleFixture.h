#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

class QSerialPort;

#include "Devices/Scale/DMScale.h"
#include "Platform/Ports/Port.h"
#include "Devices/Scale/DMScaleSettings.h"
#include "Platform/Sys/Program/WindowMessages.h"

// The other end of a pseudo-terminal: what the indicator writes and reads.
class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    bool isOpen() const { return m_master >= 0; }
    QString slavePath() const { return m_slavePath; }
    void write(const QByteArray &bytes);
    // A streaming indicator: the frame goes out every 100 ms until the condition holds, or the
    // time is up. A single frame's weight ages out at the scale's time-out, and on a loaded
    // machine it may come and go between two looks.
    bool streamUntil(const QByteArray &frame, const std::function<bool()> &condition, int timeoutMs);
    // What the program has written so far, waiting up to the time for at least `atLeast` bytes.
    QByteArray read(int atLeast, int timeoutMs);
    // The indicator unplugged: this end closes, and the line hangs up under whoever holds it.
    void hangUp();

private:
    int m_master = -1;
    int m_slave = -1; // held open so that the terminal stays while the port is closed
    QString m_slavePath;
};

// The serial line the port reads, once it is open (an open that waits on a busy disk goes on
// beside the window): not a line of an earlier opening, which is on its way out. Null when none
// opened within the time.
QSerialPort *OpenLineOf(const Ports::Port &port, int timeoutMs = 10000);

// The name a serial adapter is reached by (as /dev/serial/by-id/...): it goes when the adapter is
// pulled, before the line does, and comes back on the new line when it is plugged in again.
class AdapterName {
public:
    QString path() const { return m_folder.filePath(QStringLiteral("ttyScale")); }
    void pointAt(const QString &device);
    void remove();

private:
    QTemporaryDir m_folder;
};

// Records the scale messages a screen receives, with the time of each.
class ScreenWindow : public QObject {
public:
    ScreenWindow();
    struct Received {
        quint32 msg;
        qint64 atMs;
    };
    QList<Received> messages;
    int count(quint32 msg) const;
    // Runs the event loop until `n` messages of the kind have come, or the time is up.
    bool waitFor(quint32 msg, int n, int timeoutMs);
    QElapsedTimer clock;
};

// Runs the event loop for a while.
void Pump(int milliseconds);

// A scale module over a fresh data folder, and a look into its settings file.
class ScaleFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString settingsFile() const;
    QSqlDatabase probe();
    int scalar(const QString &sql);
    void exec(const QString &sql);

    // The current scale's port and packet rows, written and posted.
    void setPort(const QVariantMap &values);
    void setPacket(const QVariantMap &values);
    void addCondition(const QString &description, const QString &conditionStr, bool enabled = true, int position = 0);
    void makeModule();
    // A module with the scale of that name selected, framing STX ... CR.
    void makeFramedScale(const QString &name);

    QString dataFolder;
    std::unique_ptr<TDMScale> scale;
    ScreenWindow screen;
};
