// The ticket report's e-mail export and its designer action.
#include <QAction>

#include "Helper/Ui/MenuImages.h"
#include "Helper/System/VersionHelpers.h"
#include "Platform/Report/Export/MailExportFilter.h"
#include "Platform/Report/Engine/ReportEngine.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Reports/Tickets/DMReportCustomTicket.h"
#include "Reports/Printers/TicketPrinterDefaults.h"

// The report must exist already, since the filter is attached to it at the end. The filter belongs
// to this module.
void TDMReportCustomTicket::createMailExport()
{
    frxMailExport1 = new Report::MailExportFilter(this);
    frxMailExport1->setObjectName(QStringLiteral("frxMailExport1"));
    frxMailExport1->UseMAPI = false;
    // A starting value only: LoadMailExportSettings replaces it, along with sender, host and
    // login, when it is given this filter.
    frxMailExport1->SmtpPort = 25;
    frxMailExport1->TimeOut = 60;
    frxMailExport1->ShowExportDialog = false;
    frxMailExport1->UseIniFile = false;
    frxMailExport1->ConfirmReading = false;
    frxMailExport1->UseFileCache = true;
    frxMailExport1->ShowProgress = true;
    frxMailExport1->OverwritePrompt = false;
    frxMailExport1->DataOnly = false;
    frxMailExport1->Info.author = QStringLiteral("Vendrel");
    frxMailExport1->Info.subject = QStringLiteral("Ticket");
    frxMailExport1->Info.creator = GetProductNameAndVersion();
    frxReport1->setMailExport(frxMailExport1);
}

void TDMReportCustomTicket::createActions()
{
    ActionList1 = new Ui::ActionList(QStringLiteral("ActionList1"), this);
    // Without the image module the list is still made and the action works, just without pictures.
    if (MenuImages)
        ActionList1->setImages(MenuImages->MainMenu);
    ActionReportDesigner = ActionList1->add(QStringLiteral("ActionReportDesigner"), QStringLiteral("Report Designer..."),
                                            QStringLiteral("Report Designer..."), 179);
    // An exception must not escape a slot into the Qt event loop, so the handler is connected
    // through ConnectShowingErrors.
    Ui::ConnectShowingErrors(ActionReportDesigner, this, &TDMReportCustomTicket::ActionReportDesignerExecute);
}

void TDMReportCustomTicket::ActionReportDesignerExecute()
{
    // The action carries no ticket of its own, so it passes the default ticket table and the fixed
    // number -1.
    DesignTicket(TicketPrinterDefaults::DefaultTicketTable(), -1);
}
