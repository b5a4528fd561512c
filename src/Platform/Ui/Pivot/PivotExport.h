#pragma once

#include "Platform/Ui/Grid/GridExporter.h"

namespace Ui {

class PivotGrid;

// A pivot as the grid writers take it, with every row and column group expanded: the row
// fields' captions and then each column's header texts joined in one header line, the texts the
// grid draws, and the data cells' numbers with the Excel form of their display formats.
GridExportTable CollectPivotExportTable(PivotGrid *grid);

} // namespace Ui
