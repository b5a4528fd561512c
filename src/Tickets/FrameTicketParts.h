#pragma once

#include <QString>
#include <QStringList>

class TFrameTicket;

namespace Ui {
class LayoutItemBase;
}

// What the files of the weighing screen share and nobody else needs.

// Caption images of the layout control's image list: a tare taken by the scale and a manual or
// changed one; over/under when overloaded and allowed, overloaded and refused, within the limit.
constexpr int TareMarkStored = 259;
constexpr int TareMarkManual = 260;
constexpr int OverloadAllowedImage = 67;
constexpr int OverloadRefusedImage = 163;
constexpr int WithinAllowedImage = 261;

// Shows the image of the shared list in front of the item's caption.
void ApplyCaptionImage(Ui::LayoutItemBase *item, int imageIndex);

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

// The screen's link to its ticket data module.
namespace TicketScreenData {
void Create(TFrameTicket &screen);
void BindToData(TFrameTicket &screen);
void HandOverRefreshActions(TFrameTicket &screen);
void AfterConstruction(TFrameTicket &screen);
void Free(TFrameTicket &screen);
int WeighedByCount(const TFrameTicket &screen);
void PreselectWeighedBy(TFrameTicket &screen, bool selectFirst);
// The truck may weigh overloaded after a confirmation (true when no truck is chosen).
bool TruckAllowsOverloads(const TFrameTicket &screen);
} // namespace TicketScreenData
