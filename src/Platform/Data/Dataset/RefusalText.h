#pragma once

#include <QString>

namespace Data {

class Dataset;
class DbError;

// What a row the database refused tells the user who saved it: a field the table requires that
// was left empty, or a value that may stand only once and another record already has, named as
// the screen labels the field; any other refusal in the engine's own words.
QString RefusalText(const Dataset *dataset, const DbError &error);

} // namespace Data
