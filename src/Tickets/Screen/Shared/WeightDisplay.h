#pragma once

#include <QString>
#include <QVariant>

#include "Devices/Screens/ScaleNote.h"

class QComboBox;
class QLabel;
class QWidget;
class TDMScale;

namespace Data {
class Decimal;
}
namespace Ui {
class LayoutItemBase;
}

// What every weighing screen shows the same way beside the live weight: the caption images of
// the layout items, the over/under amount against an allowed weight, the weight in the ticket
// unit, and the split-weigh window's total.

// Caption images of the layout control's image list: a tare taken by the scale and a manual or
// changed one; over/under when overloaded and allowed, overloaded and refused, within the limit.
constexpr int TareMarkStored = 259;
constexpr int TareMarkManual = 260;
constexpr int OverloadAllowedImage = 67;
constexpr int OverloadRefusedImage = 163;
constexpr int WithinAllowedImage = 261;

// The mark of a tare of the value (a whole number as text, or null), against the row of the
// vehicle list that holds the vehicle (its `tare` and `manual_tare`; both null when the list does
// not hold it): none or 0 is TareMarkStored; the row's tare is TareMarkStored, or TareMarkManual
// when the row's tare was keyed by hand; any other value is TareMarkManual while its edit has the
// focus (the operator is typing it). Anything else (the program wrote a value the vehicle does
// not store) keeps the current mark.
int TareMarkFor(const QVariant &value, const QVariant &storedTare, const QVariant &storedManualTare, bool focused, int current);

// Shows the image of the shared list in front of the item's caption.
void ApplyCaptionImage(Ui::LayoutItemBase *item, int imageIndex);

// Whether the program's look and feel is set to the native style (not a skin): only there do
// the over/under colours show.
bool UsesNativeLook();

// Shows an over/under amount on the label and the item's image: nothing without an allowed
// weight; the amount (0 or below) in green with the "within" image at or under the limit;
// "+" and the amount in red over it, with the image of an allowed or a refused overload.
// Returns the image shown (-1 for none). The label shows shownAmount, the amount in the unit
// beside the gauge (the same number where this computer weighs in the database's unit).
int ShowOverUnderAmount(QLabel *label, Ui::LayoutItemBase *item, int amount, int shownAmount, int allowedWeight, bool overloadsAllowed);

// A weight in the ticket unit as the weight panel captions it: bold, 14 points, monospace,
// two decimals ("[B][SIZE=14][FONT=Courier New]500.50[/FONT][/SIZE][/B]").
QString TicketUnitCaption(const Data::Decimal &weight);
// The scale weight times the ticket unit's factor, as above; the product is exact.
QString TicketUnitCaption(int weight, double conversionFactor);

// The total of the split-weigh window while one is open, read as a whole number (0 when there
// is no window or its total is no number).
int SplitWeighTotal();
// Drops the weights collected in the split-weigh window, when one is open.
void ClearSplitWeighing();

// Puts the scale module's own scale selector in the place of the combo (once: a selector
// already installed is kept) and returns the selector; choosing an entry connects the module to
// that scale.
QComboBox *InstallScaleSelector(TDMScale &scale, QComboBox *combo);
// Shows the scale of that description in the selector and connects the module to it (again,
// when it is shown already); a description the list lacks is only shown.
void ChooseScale(TDMScale &scale, QComboBox *selector, const QString &description);
