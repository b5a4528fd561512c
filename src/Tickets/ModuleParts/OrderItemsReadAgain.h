#pragma once

namespace Data {
class Dataset;
}

// Where no change note of another computer reaches the lists (a SQLite file, a server that sends
// none), a weighing screen reads its order's items again as the order is chosen again, and once
// more for an item typed that the list lacks: an item another computer added since is then
// listed and taken as the order's, not its code as a material. A list being edited, or not open,
// is left as it is. Read beside the window, as every list of a screen.
void ReadOrderItemsAgainWhereUnheard(Data::Dataset *orderItems);
