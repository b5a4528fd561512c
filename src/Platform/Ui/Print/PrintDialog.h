#pragma once

#include <QPrinter>
#include <QString>
#include <memory>

class QPrintPreviewDialog;
class QWidget;

namespace Ui {

// Asks for the printer and its settings in the platform's print dialog over the owner: true when
// the user chose Print. The print server is asked for its printers beside the window first; one
// that does not answer is told and no dialog opens (false), as when the question is cancelled. The dialog is as wide as the name of the file a print to file writes asks
// (within the work area of the owner's screen), so that the name is read whole.
bool ExecPrintDialog(QPrinter *printer, QWidget *owner, const QString &title = {});
// The same, starting from the print server's default queue (a PDF file when it has none): the
// printer chosen, or null when the user cancelled or the server did not answer.
std::unique_ptr<QPrinter> ChoosePrinter(QWidget *owner, const QString &title, QPrinter::PrinterMode mode);

// Makes the platform's print preview wide enough for its whole tool bar (none of its buttons
// behind the bar's extension arrow), within the work area of its owner's screen. Called before
// the preview is shown.
void FitPrintPreview(QPrintPreviewDialog *preview);

} // namespace Ui
