/*
 * One function-local static holds the window procedure, created on first use, so start-up order
 * does not matter.
 */
#include "Tickets/Data/Dialogs/CashSaleDialog.h"

TCashSaleDialogProc &CashSaleDialog()
{
    static TCashSaleDialogProc dialog;
    return dialog;
}

int ShowCashSaleDialog(const QString &tableName, int serialNumber, bool addIfMissing)
{
    return CashSaleDialog() ? CashSaleDialog()(tableName, serialNumber, addIfMissing) : 0;
}
