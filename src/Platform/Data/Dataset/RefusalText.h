#pragma once

#include <QString>

namespace Data {

class Dataset;
class DbError;

// What a row the database refused tells the user who saved it: a field the table requires that
// was left empty, or a value that may stand only once and another record already has, named as
// the screen labels the field; a table or column the database does not have, or rows this login
// may not change, with whom to ask (the engine's words, which name the table, are for the log);
// any other refusal in the engine's own words.
QString RefusalText(const Dataset *dataset, const DbError &error);
// The same for a row the user deleted: a table the database does not have, or rows this login may
// not delete, with whom to ask; any other refusal in the engine's own words.
QString DeleteRefusalText(const DbError &error);
// Why the database refused a delete, in those words after the colon ("the database lacks part of
// ..."), for a text that names what was not deleted; empty for any other refusal.
QString DeleteRefusalReason(const DbError &error);
// The same for rows the database would not read.
QString ReadRefusalReason(const DbError &error);

// What a screen that could not open its records tells the site, `what` being the screen as the
// site calls it ("Zones"): a table or column the database does not have, or one this login may
// not read, with what to do about it. The engine's own words name the table for whoever looks
// after the database; they belong in the log, not here. Empty for any other error.
QString OpeningRefusalText(const QString &what, const DbError &error);

} // namespace Data
