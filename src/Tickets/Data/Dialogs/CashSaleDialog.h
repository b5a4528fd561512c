#pragma once

#include <QString>
#include <functional>

// The cash-sale window of a ticket paid at the scale. The retail screens provide it; until one
// is set, no ticket has a cash sale to show and nothing is shown.
//
// The window returns 1 when it was shown (however it was closed), 0 when the ticket has no
// cash-sale row (and none was added).
using TCashSaleDialogProc = std::function<int(const QString &tableName, int serialNumber, bool addIfMissing)>;
TCashSaleDialogProc &CashSaleDialog();

int ShowCashSaleDialog(const QString &tableName, int serialNumber, bool addIfMissing);
