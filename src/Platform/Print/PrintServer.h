#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <atomic>

#include "Platform/Print/PrinterBackend.h"

namespace Print {

// Questions to the CUPS scheduler the process talks to (CUPS_SERVER, else the local one), each on
// a connection of its own that is given up when the scheduler has not answered in time or when
// the asker cancels: a scheduler that takes the connection and never says a word holds nothing
// for ever. Run beside the window (they wait on the network), never on its thread.
class PrintServer {
public:
    // The scheduler as the site reads it: "printhost:631", or "this computer" for the local one.
    static QString Name();

    // What the scheduler said of its queues. A scheduler that refuses the connection (none runs)
    // has no queues and no failure; one that took the connection and did not answer in time
    // has a failure in the site's words, to be put after a colon ("the print server
    // printhost:631 did not answer").
    struct Queues {
        QList<PrinterEntry> printers;
        QString defaultName;
        QString failure;
        bool cancelled = false;
    };
    static Queues ReadQueues(const std::atomic_bool &cancelled);
    // The same, asked beside the window's thread: a progress window with Cancel shows when the
    // answer is slow. Asked at once where there is no window.
    static Queues AskQueues();

    // Hands the file (a PDF) to the queue as one job with the options (name and value); the
    // job's number (the job was taken, even if the asker cancelled meanwhile), or 0 with the
    // failure in the site's words (put after a colon, as above), or 0 without one when the asker
    // cancelled.
    using Options = QList<QPair<QByteArray, QByteArray>>;
    static int SendJob(const QString &queue, const QString &file, const QString &title, const Options &options,
                       const std::atomic_bool &cancelled, QString *failure);

    // How long a question waits for the scheduler's answer before it is given up; a job, which
    // carries its pages, has longer.
    static constexpr int AnswerWaitMs = 10000;
    static constexpr int JobWaitMs = 30000;
};

} // namespace Print
