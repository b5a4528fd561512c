#pragma once

#include <QString>

namespace Data {
class Dataset;
class DbError;
enum class UpdateKind;
}

// Tells the user who saved a row of `dataset` why the database refused it, once, in the words of
// Data::RefusalText (the field by its label, or the missing table or right with whom to ask).
// Where those are not the engine's own words, the engine's words go to the program's log for
// whoever looks after the database.
void TellRowRefused(const Data::Dataset *dataset, const Data::DbError &error);
// The same for a change of the kind the reconcile handler heard: a refused delete is told as not deleted.
void TellRowRefused(const Data::Dataset *dataset, const Data::DbError &error, Data::UpdateKind kind);

// Puts the engine's words of a refusal told to the user as `told` in the program's log, for
// whoever looks after the database, where they are not the words told.
void LogRowRefused(const Data::Dataset *dataset, const QString &told, const Data::DbError &error);

// Tells the user who saved or deleted a row of `dataset` that the database gave the apply up
// outside a row (the connection lost, the server restarted): no reconcile handler hears it, so it
// is told here, once: in the site's words where a refusal has them (a table or a right missing),
// else that nothing was stored and to try again, the engine's words (the session ended by the
// server) going to the log.
void TellApplyGivenUp(const Data::Dataset *dataset, const QString &message, const QString &code, bool deleting);
