#pragma once

#include <QStringList>

#include "Tickets/Data/DMTickets.h"

namespace Ui {
class GridTableView;
}

// Which tickets of a ticket editor's grid an operation works on. The editors differ in how many
// ticked rows count as a selection and in which branches an entry carries its ticket number:
// - Chosen (printing and e-mailing in every ticket editor): fewer than two ticked rows give
//   the focused row, with its ticket number;
// - StandardMove (move and restore of the standard editor): one ticked row is already a
//   selection; every entry carries its ticket number;
// - Agricultural (its restore): fewer than two give the focused row; only the walk over the
//   ticked rows (outside grid mode) carries ticket numbers;
// - Retail (move and restore of sales): fewer than two give the focused row; every entry
//   carries its ticket number, which the move's question names.
// A selection of ticked rows is sorted by the serial numbers' text (so 100 comes before 99);
// the focused row alone is not sorted. In grid mode the dataset is moved to each ticked row and
// stays on the last one.
enum class TTicketSelectionRule { Chosen, StandardMove, Agricultural, Retail };

struct TTicketSelection {
    TTicketList Tickets;
    // The serial numbers as decimal text, in the order of Tickets.
    QStringList SerialNumbers() const;
    bool isEmpty() const { return Tickets.isEmpty(); }
};

// An empty selection when the view has no dataset or the dataset no rows.
TTicketSelection CollectSelectedTickets(Ui::GridTableView *view, TTicketSelectionRule rule);
