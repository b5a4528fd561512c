#pragma once

// Registers the Charts tile's screen, TFrameChartLoadSummary, with the tile screens.
void RegisterChartLoadSummaryScreen();
