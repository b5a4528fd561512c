// The lookup lists follow the changes other programs and computers make: each change event
// reloads the one list it names, and a reload never raises a box over the user's work.
#include "Database/Lookups/DMLookupTables.h"

#include <QDebug>
#include <QTimer>
#include <exception>
#include <utility>

#include "Database/DMDatabase.h"
#include "Database/Log/DMLog.h"
#include "Database/SideSessionWork.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Sys/Program/VdError.h"

namespace {

using namespace LookupMessages;

// The change events that reload the lists, in the order they are registered.
const TEventNameList &changeEvents()
{
    static const TEventNameList events{
        {"AddCompanyInfo", WM_ADD_COMPANY_INFO},       {"UpdateCompanyInfo", WM_UPDATE_COMPANY_INFO},
        {"DeleteCompanyInfo", WM_DELETE_COMPANY_INFO}, {"AddMaterial", WM_ADD_MATERIAL},
        {"UpdateMaterial", WM_UPDATE_MATERIAL},        {"DeleteMaterial", WM_DELETE_MATERIAL},
        {"AddMeasurementUnit", WM_ADD_MEASUREMENT_UNIT}, {"UpdateMeasurementUnit", WM_UPDATE_MEASUREMENT_UNIT},
        {"DeleteMeasurementUnit", WM_DELETE_MEASUREMENT_UNIT}, {"AddSource", WM_ADD_SOURCE},
        {"UpdateSource", WM_UPDATE_SOURCE},            {"DeleteSource", WM_DELETE_SOURCE},
        {"AddTaxRate", WM_ADD_TAX_RATE},               {"UpdateTaxRate", WM_UPDATE_TAX_RATE},
        {"DeleteTaxRate", WM_DELETE_TAX_RATE},         {"AddTicketTable", WM_ADD_TICKET_TABLE},
        {"UpdateTicketTable", WM_UPDATE_TICKET_TABLE}, {"DeleteTicketTable", WM_DELETE_TICKET_TABLE},
        {"AddTicketPrinter", WM_ADD_TICKET_PRINTER},   {"UpdateTicketPrinter", WM_UPDATE_TICKET_PRINTER},
        {"DeleteTicketPrinter", WM_DELETE_TICKET_PRINTER}, {"AddVehicleType", WM_ADD_VEHICLE_TYPE},
        {"DeleteVehicleType", WM_DELETE_VEHICLE_TYPE}, {"UpdateVehicleType", WM_UPDATE_VEHICLE_TYPE},
    };
    return events;
}

// The event name of a change message, in lower case; empty for any other message.
QString eventNameOf(quint32 message)
{
    if (message == WM_ADD_CUSTOMER)
        return QStringLiteral("addcustomer");
    if (message == WM_UPDATE_CUSTOMER)
        return QStringLiteral("updatecustomer");
    if (message == WM_DELETE_CUSTOMER)
        return QStringLiteral("deletecustomer");
    for (const TEventName &event : changeEvents()) {
        if (event.Message == message)
            return event.Name.toLower();
    }
    return QString();
}

} // namespace

void TDMLookupTables::listenForChanges(Data::Connection *connection)
{
    if (LookupEventAlerter) {
        LookupEventAlerter->RegisterNames(MessageWindow, changeEvents());
        DMDatabase->AddEventAlerter(LookupEventAlerter);
        // Bound to this session, whether the database module listed the alerter just now or
        // knew it from an earlier session.
        LookupEventAlerter->SetConnection(connection);
        LookupEventAlerter->SetEnabled(true);
        LookupEventAlerter->SetActive(true);
    }
    // A later connect or restore makes a new session, which the lists follow.
    DMDatabase->AddConnectionWindow(MessageWindow);
}

void TDMLookupTables::WndProc(Sys::WindowMessage &message)
{
    if (message.msg == WM_DB_CONNECT || message.msg == WM_DB_RESTORED) {
        if (DMDatabase && DMDatabase->IsConnected())
            Initialize();
        return;
    }
    // A change posted while the program ends (or the session is gone) has nothing to reload
    // from; the next connect loads every list anew.
    if (!DMDatabase || !DMDatabase->IsConnected())
        return;
    const QString name = eventNameOf(message.msg);
    if (!name.isEmpty())
        reloadOnChange(name, ChangeReloadTries);
}

// Another program's change reaches the lists whatever the user is doing here (a wizard, a box, a
// kiosk's page), and several come at once at a first start: a reload that fails raises no box
// over that work, where boxes raised one inside the other held the whole program. The failure
// goes to the console and the process log and the list is read again a moment later; a change
// that comes while a reload runs (a box elsewhere lets the events through) waits for it.
void TDMLookupTables::reloadOnChange(const QString &eventName, int tries)
{
    // Work beside the window reads the lists on its thread: a list is not replaced under it, but
    // read again once it is over.
    if (FReloadingOnChange || SideWorkUnderWay()) {
        if (!FDeferredChanges.contains(eventName))
            FDeferredChanges << eventName;
        if (!FReloadingOnChange)
            WhenSideWorkEnds(this, [this] { takeDeferredChanges(); });
        return;
    }
    FReloadingOnChange = true;
    try {
        FDEventAlerter1Alert(nullptr, eventName, QVariant());
    } catch (const Data::AbortError &) {
        // The user gave up the read: the list keeps its rows until its next change or connect.
        const QString next = QStringLiteral("Reading it was cancelled; it is read again at the next change or connect.");
        qWarning().noquote() << "The lookup list of" << eventName << "was not reloaded:" << next;
        try {
            if (DMLog)
                DMLog->Add(objectName(), QStringLiteral("Lookup"), eventName, QStringLiteral("Cancelled"), next);
        } catch (const std::exception &) {
            // The log is a help.
        }
    } catch (const std::exception &error) {
        const auto *own = dynamic_cast<const VdError *>(&error);
        const QString message = own ? own->message() : QString::fromLocal8Bit(error.what());
        const QString next = tries > 1 ? QStringLiteral("It is read again in %1 s.").arg(ChangeReloadRetryMs / 1000)
                                       : QStringLiteral("It is read again at the next change or connect.");
        qWarning().noquote() << "The lookup list of" << eventName << "could not be reloaded:" << message << next;
        try {
            if (DMLog)
                DMLog->Add(objectName(), QStringLiteral("Lookup"), eventName, message, next);
        } catch (const std::exception &) {
            // The log is a help; the list is read again all the same.
        }
        if (tries > 1)
            QTimer::singleShot(ChangeReloadRetryMs, this, [this, eventName, tries] {
                if (DMDatabase && DMDatabase->IsConnected())
                    reloadOnChange(eventName, tries - 1);
            });
    }
    FReloadingOnChange = false;
    if (!FDeferredChanges.isEmpty())
        QTimer::singleShot(0, this, &TDMLookupTables::takeDeferredChanges);
}

void TDMLookupTables::takeDeferredChanges()
{
    const QStringList changes = std::exchange(FDeferredChanges, {});
    for (const QString &change : changes)
        if (DMDatabase && DMDatabase->IsConnected())
            reloadOnChange(change, ChangeReloadTries);
}

void TDMLookupTables::FDEventAlerter1Alert(Data::EventAlerter *, const QString &eventName, const QVariant &)
{
    const QString name = eventName.toLower();
    if (name.contains(QLatin1String("companyinfo"))) {
        LoadCompanyInfo();
    } else if (name.contains(QLatin1String("customer"))) {
        LoadCustomers();
    } else if (name.contains(QLatin1String("material"))) {
        LoadMaterials();
    } else if (name.contains(QLatin1String("measurementunit"))) {
        LoadMeasurementUnits();
        CopyUnitLookups();
    } else if (name.contains(QLatin1String("source"))) {
        LoadSources();
    } else if (name.contains(QLatin1String("taxrate"))) {
        LoadTaxRates();
    } else if (name.contains(QLatin1String("tickettable"))) {
        LoadTicketTables();
    } else if (name.contains(QLatin1String("ticketprinter"))) {
        LoadTicketPrinters();
    } else if (name.contains(QLatin1String("vehicletype"))) {
        LoadVehicleTypes();
    }
}
