/*
 * Hands the request for a detail grid window to the installed screen hook, arguments unchanged.
 */
#include "Tickets/Data/Dialogs/DetailGridDialog.h"

void ShowDetailGridDialog(QObject *owner, const TDetailGridWindow &window, Data::DataSource *dataSource, const TDetailGridSetUp &setUp)
{
    TDetailGridDialog::call(owner, window, dataSource, setUp);
}
