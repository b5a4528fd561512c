#pragma once

namespace Report {
class ReportEngine;
}

// The retail receipt layout the retail ticket report holds until a Ticket Format is loaded (the
// shipped file data/Report/Retail/default_ticket_retail-2021.fr3): a 3-inch receipt, 11 inches
// of roll a page, so that a sale of four lines prints on one; one ticket per page run. Its
// script's before-print actions are done here natively: the rate, line sub-totals and the
// totals block show unless the customer's cash-sale details are 0.
void LoadEmbeddedRetailTicketLayout(Report::ReportEngine *report);
