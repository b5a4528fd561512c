#pragma once

#include <memory>

#include "Database/DMDatabase.h"
#include "Database/DMFireDACDrivers.h"
#include "Helper/Ui/CustomMessageDialogForm.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Tickets/Data/DMTicketNumber.h"
#include "support/Operator/Dialogs.h"

// The start-up pieces that a benchmark of the program's modules needs, as the program makes
// them: the alert and driver modules, the message dialog (answered by `answerer`), the database
// module connected to the data source "DataSource" that the caller has set up, and the ticket
// register with its tables.
inline void ConnectProgram(std::unique_ptr<DialogAnswerer> &answerer, std::unique_ptr<TDMDatabase> &database)
{
    DMAlertWindowHelpers = new TDMAlertWindowHelpers;
    DMFireDACDrivers = new TDMFireDACDrivers;
    Ui::SetMessageDialogFormClass(TCustomMessageDialogForm::FormClass());
    answerer = std::make_unique<DialogAnswerer>();
    database.reset(Ui::Create<TDMDatabase>(nullptr, QStringLiteral("DataSource")));
    DMDatabase = database.get();
    database->ActionDatabaseConnectExecute();
    std::unique_ptr<TDMTicketNumber> register_(Ui::Create<TDMTicketNumber>(nullptr));
}
