#pragma once
#include "Low/Beam.h"
#include "High/Part/Tile.h"
