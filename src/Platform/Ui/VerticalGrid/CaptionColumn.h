#pragma once

#include <QString>

namespace Ui {

class VerticalGrid;

// The width of an inspector's caption column for the grid's present width: as wide as its longest
// caption needs on one line, where the values keep two fifths of the grid, and never narrower than
// its widest part that never breaks (below). A longer caption goes on in a second line only
// where that room is short.
int FittedCaptionColumnWidth(const VerticalGrid *grid);

// Gives the inspector's caption column that width; an inspector with no rows yet keeps half its
// width until its rows are made.
void FitCaptionColumn(VerticalGrid *grid);

// Fits the caption column now, and again whenever the inspector is shown, resized or given new rows: an
// inspector fitted while hidden (its view a few pixels wide) kept captions on two lines.
void KeepCaptionColumnFitted(VerticalGrid *grid);

// A caption as it is laid out in its column: a caption of two words ("Zip Code") is read as one
// name and never breaks, and a word of one or two characters ("Phone 1 Description / Phone 1")
// keeps to the word before it, never alone on a line.
QString UnbrokenCaptionText(const QString &caption);

} // namespace Ui
