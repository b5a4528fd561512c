#pragma once

class QLabel;
class QWidget;
class TDMScale;

namespace Ui {
class LayoutItemBase;
}

// What a screen that weighs, or shows the live weight, tells beside the gauge and where its
// scale chooser stands: the weighing screens and the truck editor tell it alike.

// Whether the scale module's list holds a scale to weigh on: a new site has none until one is
// set up on the Scale settings page.
bool HasScale(TDMScale &scale);
// Whether the scale chooser offers a choice: only a list of more than one scale does (an empty
// chooser, or one of a single scale, is not shown).
bool OffersScaleChoice(TDMScale &scale);

// What the note beside the gauge tells: nothing while the scale sends weights, that the scale
// sends nothing, or that no scale is set up (and where to set one up).
enum class ScaleNote { None, NoData, NoScale };
// The note's label, as every weighing screen shows it (hidden until it has something to tell).
QLabel *MakeScaleNoteLabel(QWidget *parent);
// Shows the note on the label and its layout item (hidden for ScaleNote::None).
void ShowScaleNote(QLabel *note, Ui::LayoutItemBase *item, ScaleNote shown);
// Shows the scale chooser (on a computer of more than one scale) and the note that no scale is
// set up as this computer's scale settings have them, read before a screen first shows: its scale
// connects a moment after the screen shows, and shown only then they would move what lies below
// them (the ticket, the gauge, the lists) under the operator's pointer.
void ShowScaleChoiceAsSetUp(Ui::LayoutItemBase *chooser, QLabel *note, Ui::LayoutItemBase *noteItem);
// The width the label takes for the longest of its notes, shown or not: a screen keeps it for the
// note so that its layout stays as it is when the note comes and goes.
int ScaleNoteWidth(const QLabel *note);
