#pragma once
#include <vector>
#include "Low/Beam.h"
#include "High/Roof.h"
#include "Garden/Shed.h"
