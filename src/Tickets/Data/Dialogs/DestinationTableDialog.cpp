#include "Tickets/Data/Dialogs/DestinationTableDialog.h"

#include "Platform/Ui/Dialogs/MessageDialog.h"

QString AskDestinationTable()
{
    // A move without a destination would end in silence; the operator hears why nothing moved.
    if (!TDestinationTableDialog::installed()) {
        Ui::MessageDlg(QStringLiteral("No destination table can be chosen here, so nothing was moved."), Ui::MsgDlgType::Warning, Ui::mbOK);
        return QString();
    }
    return TDestinationTableDialog::call();
}
