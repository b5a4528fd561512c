#pragma once

#include <QPrinter>
#include <QString>
#include <memory>

namespace Print {

// A print on one of the scheduler's queues that the toolkit is never asked about: its pages are
// drawn into a PDF file that is handed to the queue beside the window. A toolkit printer made on
// a queue asks the scheduler for the queue's details and driver in the window's thread, on a
// connection that waits without end on a scheduler that stopped answering after it listed its
// queues; this one only names the queue, and draws as a printer of PDF files does.
class QueuePrinter : public QPrinter {
public:
    static std::unique_ptr<QueuePrinter> Make(const QString &queue, PrinterMode mode);

    // The queue the job goes to.
    const QString &queue() const { return m_queue; }

private:
    QueuePrinter(const QString &queue, PrinterMode mode);

    QString m_queue;
};

} // namespace Print
