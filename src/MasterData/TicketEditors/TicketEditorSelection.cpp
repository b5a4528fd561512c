/*
 * Turns the ticked or focused rows of a ticket grid into a list of serial and ticket numbers.
 * factsOf reduces the rule to a threshold and two switches, and CollectSelectedTickets compares
 * the ticked count with that threshold to choose between the focused record and the ticked ones.
 */
#include "MasterData/TicketEditors/TicketEditorSelection.h"

#include <algorithm>

#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"

namespace {

struct TRuleFacts {
    int fewestTicked;          // this many ticked rows make a selection
    bool numberOfFocused;      // the focused row's entry carries its ticket number
    bool numberInGridMode;     // so do the entries read row by row in grid mode
};

TRuleFacts factsOf(TTicketSelectionRule rule)
{
    switch (rule) {
    case TTicketSelectionRule::Chosen: return {2, true, true};
    case TTicketSelectionRule::StandardMove: return {1, true, true};
    case TTicketSelectionRule::Agricultural: return {2, false, false};
    case TTicketSelectionRule::Retail: return {2, true, true};
    }
    // Reached only by a value outside the enumeration, which then counts as Chosen.
    return {2, true, true};
}

int numberOf(const QVariant &value)
{
    // A null number becomes 0, the same value an entry gets when its rule leaves the number out.
    return value.isNull() ? 0 : value.toInt();
}

} // namespace

QStringList TTicketSelection::SerialNumbers() const
{
    QStringList serials;
    for (const TTicketRef &ticket : Tickets)
        serials << QString::number(ticket.SerialNumber);
    return serials;
}

TTicketSelection CollectSelectedTickets(Ui::GridTableView *view, TTicketSelectionRule rule)
{
    TTicketSelection selection;
    Data::Dataset *dataset = view ? view->dataSet() : nullptr;
    if (!dataset || !dataset->isActive() || dataset->isEmpty())
        return selection;
    Data::Field *serial = dataset->findField(QStringLiteral("serial_number"));
    Data::Field *number = dataset->findField(QStringLiteral("ticket_number"));
    // The serial number is required, while a missing ticket_number field only leaves the numbers
    // at 0.
    if (!serial)
        return selection;
    const TRuleFacts facts = factsOf(rule);
    const QList<int> ticked = view->selectedRecordIndexes();
    // With one ticked row StandardMove (1) goes on to that row, while Chosen (2) takes the focused
    // row, even if that is another one.
    if (int(ticked.size()) < facts.fewestTicked) {
        selection.Tickets << TTicketRef{serial->asInteger(), facts.numberOfFocused && number ? numberOf(number->value()) : 0};
        return selection;
    }
    if (view->gridMode()) {
        for (int record : ticked) {
            // Ticked indexes count from 0 and record numbers from 1: index 4 is record 5.
            dataset->setRecNo(record + 1);
            selection.Tickets << TTicketRef{serial->asInteger(), facts.numberInGridMode && number ? numberOf(number->value()) : 0};
        }
    } else {
        // Read from the rows in place: the walk does not move the dataset.
        for (int record : ticked)
            selection.Tickets << TTicketRef{dataset->valueAt(record, serial).toInt(), number ? numberOf(dataset->valueAt(record, number)) : 0};
    }
    std::stable_sort(selection.Tickets.begin(), selection.Tickets.end(), [](const TTicketRef &a, const TTicketRef &b) {
        return QString::number(a.SerialNumber).localeAwareCompare(QString::number(b.SerialNumber)) < 0;
    });
    return selection;
}
