#pragma once

#include <QString>

class QPrintPreviewDialog;
class QPrinter;
class QWidget;

namespace Ui {

// Asks for the printer and its settings in the platform's print dialog over the owner: true when
// the user chose Print. The dialog is as wide as the name of the file a print to file writes asks
// (within the work area of the owner's screen), so that the name is read whole.
bool ExecPrintDialog(QPrinter *printer, QWidget *owner, const QString &title = {});

// Makes the platform's print preview wide enough for its whole tool bar (none of its buttons
// behind the bar's extension arrow), within the work area of its owner's screen. Called before
// the preview is shown.
void FitPrintPreview(QPrintPreviewDialog *preview);

} // namespace Ui
