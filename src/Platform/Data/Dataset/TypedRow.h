#pragma once

#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

namespace Data {

class Dataset;

// A row as its post took it (new or changed, with every value the user could write), to open
// again with what was typed when its store did not go in. Such a store drops the change from the
// cache, where a later save would send it behind the user's back; the row open again lets the
// user save once more instead of typing it anew, and leaving the screen asks about it as about
// any unsaved edit.
struct TypedRow {
    bool inserting = false;
    // The field that finds a changed row again (the list may stand on another row once its change
    // was dropped) and its value; with none, the row the list stands on is opened.
    QString keyField;
    QVariant key;
    std::vector<std::pair<QString, QVariant>> values;

    bool empty() const { return values.empty(); }

    // Taken as the post begins (its beforePost), while the rows are in insert or edit.
    static TypedRow Of(const Dataset &rows, const QString &keyField = {});
    // The current row as its change waits in the cache, posted before and sent again now (a save
    // the database refused left it there): what was typed then, with no post to take it. Empty
    // when nothing of the row waits.
    static TypedRow Waiting(const Dataset &rows, const QString &keyField = {});

    // Opens the row again: a new one appended, a changed one in edit; then each value as it was
    // typed, without the rules its field runs as one types it (the row's other values were worked
    // out from those already). A new row's handlers run as for any append: a caller whose
    // defaults would undo what was typed keeps them away. False where there is nothing to open
    // (an empty row, a changed one no longer listed).
    bool OpenAgain(Dataset &rows) const;
};

} // namespace Data
