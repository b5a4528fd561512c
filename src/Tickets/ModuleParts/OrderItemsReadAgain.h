#pragma once

namespace Data {
class Dataset;
}

// Where no change note of another computer reaches the lists (a SQLite file, a server that sends
// none), a weighing screen reads its order's items again as the order is chosen again: an item
// another computer added since is then listed and taken as the order's, not its code as a
// material. A list being edited, or not open, is left as it is. Read beside the window, as every
// list of a screen.
void ReadOrderItemsAgainWhereUnheard(Data::Dataset *orderItems);

// An item typed that the order's list lacks is looked for once more on every engine: where change
// notes come, the note of an item added a moment ago may still be on its way, and the operator's
// item would be refused for a list that is about to hold it.
void ReadOrderItemsAgainForATypedItem(Data::Dataset *orderItems);
