#pragma once

#include "Grids/DatasetGridView.h"

// Makes the grid window the one that ShowDatasetGridWindow shows.
void InstallDatasetGridWindow();
