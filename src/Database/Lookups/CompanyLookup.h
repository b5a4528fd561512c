#pragma once

namespace Ui {
class FieldLink;
}

// A screen's company box over the cached company list: the code with the company's name beside
// it ("1 - North Yard", "1 (no name)" until it has one), as every company lookup shows it; the
// field keeps the code. The box is a list to choose from, not a line to type in. Without the
// lookup cache the box is left as it is.
void LinkCompanyLookup(Ui::FieldLink *link);
