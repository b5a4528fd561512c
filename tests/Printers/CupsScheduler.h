#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <condition_variable>
#include <mutex>
#include <thread>

// A CUPS scheduler of the test's own on a loopback port, with its configuration, spool and
// output under a temporary folder, and queues that print to a file there. The process talks to
// it (CUPS_SERVER) from the moment it is started.
class CupsScheduler {
public:
    CupsScheduler();
    ~CupsScheduler();
    bool isRunning() const { return m_running; }
    QString error() const { return m_error; }

    // A queue with the PDF printer's driver (plus input slots Upper, Lower and Manual) whose
    // jobs are written to outputFile(name); true when it was added.
    bool addQueue(const QString &name, bool makeDefault);
    QString outputFile(const QString &name) const;
    // Takes the queue off the scheduler (a printer removed from the print server); true when it
    // was.
    bool removeQueue(const QString &name);
    // How many jobs of the queue are done.
    int completedJobs(const QString &name) const;
    // The text values of a job's attribute, as the scheduler keeps them ("job-name",
    // "media-source" ...).
    QStringList jobAttribute(int jobId, const char *attribute) const;
    // Stops the scheduler where it is (it keeps its connections and answers nothing), and lets
    // it go on again.
    void pause();
    void resume();
    // Stopped now and let go on after the time (or at once when the scheduler is freed or
    // resumed before), whatever the test's own thread is doing meanwhile.
    void pauseFor(int ms);
    // Stopped now and ended after the time, as a print server that crashes or loses its power
    // with questions taken: their connections are cut off without an answer.
    void pauseThenGoAway(int ms);
    // Ended now: what asks it afterwards is refused, as where the print server was switched off.
    void goAway();

private:
    bool run(const QString &program, const QStringList &arguments);
    QString writeDriver();

    void stopResumer();
    // Stopped now and sent the signal after the time (or at once when the scheduler is freed or
    // resumed before).
    void pauseThenSignal(int ms, int signal);

    QTemporaryDir m_folder;
    std::thread m_resumer;
    std::mutex m_resumerMutex;
    std::condition_variable m_resumerWake;
    bool m_resumeNow = false;
    QProcess m_scheduler;
    int m_port = 0;
    bool m_running = false;
    QString m_error;
};
