#pragma once

namespace Ui {
class FieldLink;
}

// A screen's company box over the cached company list: the code with the company's name beside
// it ("1 - North Yard", "1 (no name)" until it has one), as every company lookup shows it; the
// field keeps the code. Without the lookup cache the box is left as it is.
void LinkCompanyLookup(Ui::FieldLink *link);
