#pragma once

#include <QProcess>
#include <QString>
#include <memory>

#include "ProbedScreen.h"
#include "UiProbeClient.h"
#include "XDisplay.h"
#include "support/Display/PrivateXServer.h"

// One computer of the site: a home folder of its own (its data folder and settings), an X
// server of its own with a window manager, and the built program on it with its test probe.
class OfficeComputer {
public:
    // name: for file names; home: the computer's home folder, made ready by the caller.
    // The X screen is 1366 x 768 unless given.
    OfficeComputer(const QString &name, const QString &home, QSize screen = QSize(1366, 768));
    // A desk of monitors side by side (PrivateXServer's), the first the primary one.
    OfficeComputer(const QString &name, const QString &home, const QList<QRect> &monitors);
    ~OfficeComputer();
    OfficeComputer(const OfficeComputer &) = delete;
    OfficeComputer &operator=(const OfficeComputer &) = delete;

    QString name() const { return m_name; }
    QString home() const { return m_home; }
    QString error() const { return m_error; }

    // Starts the program and connects to its probe; false (see error) when it does not come up.
    bool start();
    // The switches the program is started with (none unless set before start).
    void setArguments(const QStringList &arguments) { m_arguments = arguments; }
    // The locale the program runs in ("en_US.UTF-8", "en_CA.UTF-8"); the test's own unless set.
    void setLocale(const QString &name) { m_locale = name; }
    // Closes the program as its user would (the window manager's close), then ends it.
    void stop();
    // Ends the program at once, as a power cut or the task manager's End would: it runs nothing
    // more, neither its own shutdown nor the window manager's close.
    void kill();
    bool isRunning() const { return m_program.state() != QProcess::NotRunning; }

    ProbedScreen &screen() { return *m_screen; }
    XDisplay &display() { return *m_display; }
    // See PrivateXServer::holdWindowManager.
    void holdWindowManager(bool held) { m_x.holdWindowManager(held); }

    // The environment of a process that runs as this computer's user.
    QProcessEnvironment environment() const;

private:
    void connectToDisplay();

    QString m_name;
    QString m_home;
    PrivateXServer m_x;
    std::unique_ptr<XDisplay> m_display;
    UiProbeClient m_probe;
    std::unique_ptr<ProbedScreen> m_screen;
    QProcess m_program;
    QStringList m_arguments;
    QString m_locale;
    QString m_error;
};
