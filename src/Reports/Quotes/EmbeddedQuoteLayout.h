#pragma once

namespace Report {
class ReportEngine;
}

// The quote layout the quote report holds until a Quote Format is loaded: Letter landscape, the
// seller, the customer and the order's dates, its materials and delivery zones, the terms. Its
// script's before-print actions are done here natively and stay bound to the report, so a
// format file built from this layout prints the same: the customer number in brackets, the city
// line with or without a province, and the attention line.
void LoadEmbeddedQuoteLayout(Report::ReportEngine *report);
