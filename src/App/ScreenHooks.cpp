/*
 * Installs the program's windows, dialogs and background reads in one pass at the start.
 * StartProgramModules reaches it through InstallModuleMakers, when the log and the printer module
 * exist but the lookup tables, the tile screens and the main window do not. What is made after
 * that finds the hooks in place.
 */
#include "App/ScreenHooks.h"

#include "Accounting/Screens/ImportExportWindows.h"
#include "Database/ListsReadBeside.h"
#include "Database/Login/DatabaseLoginWindow.h"
#include "Database/Login/InfoReportWindow.h"
#include "Grids/Screens/DatasetGridWindow.h"
#include "Grids/Screens/RecordPopupWindow.h"
#include "MasterData/Users/Screens/UserPassword.h"
#include "MasterData/Users/Screens/VdWizardUserNew.h"
#include "Media/Screens/Viewers/AttachmentViewers.h"
#include "Mail/Screens/FormSendEmail.h"
#include "Platform/Ui/Dialogs/WorkBeside.h"
#include "Media/Screens/SignaturePad/SignatureWidgetPad.h"
#include "Reports/Screens/FormSelectPrinters.h"
#include "Settings/Pages/FrameCustomDataSourceCopyTo.h"
#include "Tickets/Filter/OrderScheduleWindow.h"
#include "Retail/Screens/FrameLayoutRetailSelectQty.h"
#include "Tickets/Screen/Dialogs/DetailGridWindow.h"
#include "Tickets/Screen/Dialogs/FrameLayoutSelectTicketTable.h"
#include "Tickets/Screen/Dialogs/SerialNumber.h"

void InstallScreenHooks()
{
    // No result is looked at in this list, so only an exception can report a failed step. It would
    // skip the remaining installs and end the start in RunProgram's handler with exit code 1.
    Ui::InstallConnectWaitBeside();
    InstallDetailReadsBesideTheWindow();
    InstallFirstReadsBesideTheWindow();
    InstallDatabaseLoginWindow();
    InstallInfoReportWindow();
    InstallMailComposeDialog();
    InstallPrinterChoiceDialog();
    InstallSignatureWidgetPad();
    InstallAttachmentViewers();
    InstallDetailGridWindow();
    InstallDestinationTableWindow();
    InstallSerialNumberQuestion();
    InstallDatasetGridWindow();
    InstallInspectorWindow();
    InstallRowKeyChooser();
    InstallOrderScheduleWindow();
    InstallImportExportWindows();
    InstallRetailCopyValuesWindow();
    InstallNewUserWizard();
    InstallUserPasswordDialog();
}
