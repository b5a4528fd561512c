#pragma once

// The display name a data module gave its dataset ("Vehicle Type Table"), kept as the
// dataset's property of this name; the grid exports read the same name for their titles.
inline constexpr const char *DatasetDisplayNameProperty = "Tag";
