#pragma once

#include <QPrinter>
#include <QString>
#include <memory>

class QPrintPreviewDialog;
class QWidget;

namespace Ui {

// Asks for the printer in the program's print dialog over the owner, starting from the queue
// (the print server's default one when empty) and the number of copies: the printer chosen, with
// the copies as its copy count, or null when the user cancelled. The print server is asked for
// its queues beside the window first and nothing more afterwards; one that does not answer is
// told and no dialog opens (null), as when the question is cancelled. A queue's printer hands its
// pages to the queue beside the window (Print::QueuePrinter); a PDF file's writes the file.
std::unique_ptr<QPrinter> ChoosePrinter(QWidget *owner, const QString &title, QPrinter::PrinterMode mode, const QString &queue = {},
                                        int copies = 1);

// Readies the platform's print preview before it is shown: wide enough for its whole tool bar
// (none of its buttons behind the bar's extension arrow), within the work area of its owner's
// screen, and its Print through the program's print dialog, the pages handed to the queue beside
// the window. The preview's own printer must write a PDF file (Print::PrintServer::FilePrinter):
// a printer on a queue asks the print server for the queue's details in the window's thread.
void PreparePrintPreview(QPrintPreviewDialog *preview);

} // namespace Ui
