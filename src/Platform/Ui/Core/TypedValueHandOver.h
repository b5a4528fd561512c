#pragma once

class QWidget;

namespace Ui {

// What is typed below a screen and has not yet reached its row: a cell of a list or an
// inspector still open, a box that still holds the focus. The row takes such a value only as
// its cell closes or its box is left, so whatever reads the rows first (the question on leaving,
// Save, a move to another record) would miss it, and the row would find it later, or the next
// row would.

// Hands every open cell's text to its row, the cells left open with their text: what Save and
// the record buttons take along, the keys staying where they are.
void CommitOpenCellsWithin(const QWidget *screen);

// Whether the cell's editor holds text typed since it opened or was last handed over: its line,
// or a line inside it, typed into; an editor without a line (a list to choose from) is taken as
// typed once a key reached it.
bool TypedInto(const QWidget *editor);

// Drops what every open cell below the screen holds and closes it, as Escape in the cell does:
// what a Cancel of the rows takes along, the row's own value shown again.
void DropOpenCellsWithin(const QWidget *screen);

// Marks the cell's editor as written into since it was last handed over: a value picked in it
// (an item of a list, a day of a calendar) is set there by the chooser, not typed.
void MarkTypedInto(QWidget *editor);

// Hands over everything typed below the screen as leaving it hands it: the open cells, then the
// box that holds the focus. Run before the screen asks about its unsaved work, on every way of
// leaving, so that the answer saves or drops the work with its row.
void HandTypedValuesToTheirRows(QWidget *screen);

} // namespace Ui
