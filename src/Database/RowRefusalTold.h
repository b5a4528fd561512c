#pragma once

namespace Data {
class Dataset;
class DbError;
}

// Tells the user who saved a row of `dataset` why the database refused it, once, in the words of
// Data::RefusalText (the field by its label, or the missing table or right with whom to ask).
// Where those are not the engine's own words, the engine's words go to the program's log for
// whoever looks after the database.
void TellRowRefused(const Data::Dataset *dataset, const Data::DbError &error);
