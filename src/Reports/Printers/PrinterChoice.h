#pragma once

#include <QStringList>

#include "Platform/Ui/Core/ScreenHook.h"

namespace Data {
class DataSource;
}

// What the user chose among the ticket printers: whether they pressed OK, and the row ids of the
// printers ticked (one at most when only one may be chosen).
struct TPrinterChoice {
    bool accepted = false;
    QStringList selected;
};

// The printer selection dialog over the printers of a data source, for the modules that print or
// mail tickets. The screens install it at start-up (InstallPrinterChoiceDialog); without it
// nothing is chosen.
using TPrinterChoiceDialog = Ui::ScreenHook<struct TPrinterChoiceDialogTag, TPrinterChoice(Data::DataSource *, bool)>;

// The printers of `printers` for the user to choose, several at once when `multiSelect`.
TPrinterChoice ChoosePrinters(Data::DataSource *printers, bool multiSelect = true);
