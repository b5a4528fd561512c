/*
 * Hands the choice to the dialog installed in the hook.
 */
#include "Reports/Printers/PrinterChoice.h"

TPrinterChoice ChoosePrinters(Data::DataSource *printers, bool multiSelect)
{
    return TPrinterChoiceDialog::call(printers, multiSelect);
}
