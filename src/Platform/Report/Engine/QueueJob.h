#pragma once

#include <QTemporaryDir>
#include <memory>

class QPagedPaintDevice;
class QPdfWriter;
class QPrinter;

namespace Report {

// A print on one of the scheduler's queues: its pages are drawn into a PDF file of its own, which
// is handed to the scheduler beside the window once they are all drawn (Qt's own print engine
// would hand it over in the window's thread, waiting there on the print server), with the
// printer's paper, orientation and job options. The queue is the one of a Print::QueuePrinter, or
// the toolkit's printer's (one set up on a queue). A print to a PDF file is drawn aside too and
// put in place whole once drawn (the toolkit would write the file as it draws, and say nothing of
// a full disk or a folder that takes no file). A print on anything else (a test's printer) is
// drawn on that printer as it is.
class QueueJob {
public:
    explicit QueueJob(QPrinter &printer);
    ~QueueJob();

    // Where the pages are drawn, and at what resolution.
    QPagedPaintDevice &target();
    int resolution() const;
    // After the painter has ended: hands the file to the queue, or puts the PDF file in place.
    // Raises LayoutError when the scheduler did not take it or the site cancelled, and
    // Sys::FileWriteError when the PDF file could not be written.
    void send();

private:
    QPrinter &m_printer;
    QTemporaryDir m_folder;
    // Written without asking the printing system anything (a QPrinter would ask the scheduler
    // for its default printer as it is made).
    std::unique_ptr<QPdfWriter> m_file;
    QString m_queue;
    QString m_pdfFile;
    QString m_title;
};

} // namespace Report
