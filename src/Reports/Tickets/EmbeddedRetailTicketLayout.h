#pragma once

namespace Report {
class ReportEngine;
}

// The retail receipt layout the retail ticket report holds until a Ticket Format is loaded: a
// 3-inch receipt, one ticket per page run. Its script's before-print actions are done here
// natively: the rate, line sub-totals and the totals block show only for customers with
// cash-sale details.
void LoadEmbeddedRetailTicketLayout(Report::ReportEngine *report);
