#pragma once
#include "High/Roof.h"
#include "Generated.h"
