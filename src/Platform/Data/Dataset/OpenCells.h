#pragma once

#include <functional>
#include <initializer_list>

class QObject;

namespace Data {

class Dataset;

// Cells open for typing over a dataset's rows, as the views tell them when a cell opens and
// closes: what is typed there reaches the row only as the cell closes, so reading the rows again
// meanwhile (another computer's change heard) would drop it. A cell that goes closes.
void OpenCell(const Dataset *rows, const QObject *cell);
void CloseCell(const QObject *cell);
bool CellOpenOver(const Dataset *rows);
// The rows under the open cell; null when the object is no open cell.
const Dataset *RowsUnderCell(const QObject *cell);
// Calls the call from the event queue once no cell is open over the rows (at once when none is),
// while the context lives; a later call for the same rows and context takes the earlier one's
// place.
void AfterCellsClose(const Dataset *rows, QObject *context, std::function<void()> call);

// Whether the rows may be read again without losing anything: browsing, no cell open over them
// and no change waiting to be applied.
bool MayReadAgain(const Dataset *rows);

// Whether the rows may be read again now that a change elsewhere was heard (a database event),
// without losing what is typed or changed in them: true when every one of them may (a list that
// is not open has nothing to lose; what reads it is the caller's business). Where a cell is open
// over some of them, `askAgain` (the caller's handler, to weigh the change once more) runs once
// the cells close, while the receiver lives; where a row is being changed or a change waits to be
// applied, nothing is arranged here: the caller owes a read once the rows are back to browsing.
bool ReadAgainWhenFree(std::initializer_list<const Dataset *> rows, QObject *receiver, const std::function<void()> &askAgain);

} // namespace Data
