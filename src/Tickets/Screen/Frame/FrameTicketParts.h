#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <exception>
#include <memory>

#include "Tickets/Data/Writing/TicketInsert.h"
#include "Tickets/Screen/Save/TicketSaveSteps.h"
#include "Tickets/Screen/Shared/WeightDisplay.h"

class TSignatureCapture;
struct TTicketCompanionRows;
class TTicketTransaction;
class TFrameTicket;

namespace Ui {
class LayoutItemBase;
}
namespace Data {
class Field;
}

// What the files of the weighing screen share and nobody else needs.

// A whole number written as text in the field, or 0.
int WholeNumberOf(const Data::Field *field);

// The inner margin of the screen's root group: 12 pixels on a wide screen (1920 or more) of
// 96 dots per inch or less, else none.
int RootMargin(int screenWidth, int dotsPerInch);

// The layout proportions measured on the main window's client area: the daily totals get
// 0.4525 of its height, the ticket side 0.45 of its width, each cut toward zero from the
// single-precision product.
int TodaysTotalsHeight(int clientHeight);
int RightGroupWidth(int clientWidth);

// The scale-name switch: its value from the arguments, when present.
bool FindScaleNameSwitch(const QStringList &arguments, QString &value);


namespace Data {
class Dataset;
class Query;
}
class TDMTicketsPrint;

// The row of the truck list that belongs to the ticket: its current row when that row is the
// ticket's truck, else none (a truck typed that is not in the list).
Data::Dataset *TicketTruckRow(const TFrameTicket &screen);

// Steps the save paths of the screen share.
namespace TicketSave {
// Refuses with the message when two or more users may weigh and none is chosen.
bool RefusedWithoutUser(TFrameTicket &screen);
// Asks for a manual weight when the scale sends nothing and the settings ask for it; false
// when the operator gave none (the save stops).
bool ManualWeightWhenSilent(TFrameTicket &screen);
// Moves the measurement-unit lookup to the ticket's unit; its type follows. False, the refusal
// told, for a unit the list does not hold: no other unit's factors may convert the ticket.
bool LocateTicketUnit(TFrameTicket &screen);
// The scratch pad's date (now, since the date is not a layout item of its own), the date's
// day and, for a weigh-in, the time in; the factors of its ticket unit.
void StampScratchPad(TFrameTicket &screen, bool timeIn);
// Hands the saved ticket to print-after-save with the operation (1 inbound, 2 outbound).
void PrintAfterSave(TFrameTicket &screen, int serialNumber, const QString &tableName, int operation);
// After a completed ticket is stored: the truck recalls its customer, order, item and zone
// where it is set to.
void RecallOnTruck(TFrameTicket &screen);
// A tare the operator typed over a listed vehicle's stored tare on a one-pass ticket.
struct TypedTare {
    QString vehicleId;
    int tare = 0;
    bool trailer = false;
};
// The tares typed on the ticket being saved, where the site keeps typed tares on the truck table
// (the weigh-out setting "If the Tare weight is manually edited, update the Truck table"): each
// listed truck or trailer whose typed tare is not the one it has stored.
QList<TypedTare> TypedTares(const TFrameTicket &screen);
// After the ticket is stored: each typed tare becomes its vehicle's stored tare (manual, dated now).
void StoreTypedTares(TFrameTicket &screen, const QList<TypedTare> &tares);
// After a save: the order list on the ticket's order, the item shown again.
void FollowOrder(TFrameTicket &screen);
// Reports a failed save (the shared ReportFailure, with the ticket's truck); a stored ticket
// found again becomes the screen's last ticket.
int ReportFailure(TFrameTicket &screen, const std::exception &error, bool stored, int serialNumber, const QString &tableName,
                  const QString &weighing = {});
// The unit type of the ticket's unit (1 weight, 2 quantity); 0 without the lookup.
int TicketUnitType();
// The shared signature summary against the screen's allowed weight, ending in a blank.
QString SignatureSummary(TFrameTicket &screen, int weight, const QString &secondCaption, int second, int net);
// The driver's signature when the screen's ticket needs one (the shared capture).
std::unique_ptr<TSignatureCapture> CaptureDriverSignature(TFrameTicket &screen, const QString &summary, bool &cancelled);
// The rows a weighing stores with its ticket, gathered before the save: the signature drawn (or
// the truck that takes it), the cameras' snapshots of the operation (1 inbound, 2 outbound),
// taken now, and the container lines.
TTicketCompanionRows GatherCompanionRows(TFrameTicket &screen, TSignatureCapture *signature, int operation);
// Stores the ticket row of a weighing ("weigh-in", "weigh-out", "ticket") beside the window with
// its companion rows in one transaction; the window answers while another computer holds the
// ticket, a progress window with Cancel shows. `serial` is the stored ticket's serial number (the
// one given, or read by its identifier) and `stored` whether it is stored. Not stored, the row
// shows what is stored: cancelled (nothing told), held past the lock wait (told in the operator's
// words), or refused (raised). A ticket stored alone that is not found again by its identifier
// raises that, stored, with the serial number the row read back.
void StoreBeside(TFrameTicket &screen, Data::Query &row, const QString &weighing, const QString &tableName, const QVariant &uuid,
                 const TTicketCompanionRows &companions, int &serial, bool &stored);
} // namespace TicketSave
