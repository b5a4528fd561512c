#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QPageLayout>
#include <QPrinter>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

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

    // What the scheduler said of its queues. Where none runs and none was ever set up (the
    // default one of a computer that never held a printer) there are no queues and no failure;
    // one that is set up and refused the connection (stopped, switched off), took it and did not
    // answer in time, or broke it off before it answered, has a failure in the site's words, to
    // be put after a colon ("the print server printhost:631 did not answer").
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
    // Tells the site that the scheduler did not answer: once for each failure in a row, or every
    // time (where the site asked for a printer and gets none).
    static void TellFailure(const Queues &queues, bool everyTime = false);

    // The queue (the scheduler's default one when empty, else its first) when the answer lists
    // it; empty otherwise.
    static QString ListedQueue(const Queues &queues, const QString &queue);
    // That queue as a printer whose pages go to the queue as one job handed over beside the
    // window (Print::QueuePrinter), made without asking the scheduler anything more; null when the
    // answer does not list it.
    static std::unique_ptr<QPrinter> JobPrinter(const Queues &queues, const QString &queue, QPrinter::PrinterMode mode);
    // A printer that writes a PDF file, made without asking the scheduler anything: a QPrinter
    // looks for the default queue as it is made, which waits without end on a scheduler that
    // took the connection and says nothing.
    static std::unique_ptr<QPrinter> FilePrinter(QPrinter::PrinterMode mode);
    // Runs the work with the thread's questions to the scheduler refused at once: the toolkit's
    // printers made meanwhile find no queue and write PDF files.
    static void WithoutScheduler(const std::function<void()> &work);
    // The input slots ("media-source") of the queue, with their names in the scheduler's language
    // and the bin numbers that stored rows carry; nothing for a queue the scheduler says it does
    // not know, or with the failure in the site's words (as above) when it could not be reached,
    // did not answer in time or broke the connection off.
    static std::optional<DeviceCapability> ReadInputSlots(const QString &queue, const std::atomic_bool &cancelled, QString *failure);

    // Hands the file (a PDF) to the queue as one job with the options (name and value); the
    // job's number (the job was taken, even if the asker cancelled meanwhile), or 0 with the
    // failure in the site's words (put after a colon, as above), or 0 without one when the asker
    // cancelled. `unanswered` says whether the failure was a wait given up or a connection
    // broken off before the answer: the scheduler may have had the whole job by then, and print
    // it yet.
    using Options = QList<QPair<QByteArray, QByteArray>>;
    static int SendJob(const QString &queue, const QString &file, const QString &title, const Options &options,
                       const std::atomic_bool &cancelled, QString *failure, bool *unanswered);
    // The same beside the window, with the page's paper and orientation and the further options,
    // and a progress window with Cancel when the scheduler is slow to take it: empty when the
    // queue took the job, otherwise what the site is told, as a sentence.
    static QString HandOverBeside(const QString &queue, const QString &file, const QString &title, const QPageLayout &layout,
                                  const Options &further = {});

    // How long a question waits for the scheduler's answer before it is given up; a job, which
    // carries its pages, has longer.
    static constexpr int AnswerWaitMs = 10000;
    static constexpr int JobWaitMs = 30000;
};

} // namespace Print
