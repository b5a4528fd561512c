#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "Database/ChangesBeside.h"
#include "Platform/Data/Dataset/Dataset.h"

struct TSideWork;

namespace Data {
class Dataset;
class DbError;
class Query;
}

// A data module whose rows the user posts and deletes one at a time, each change stored at once
// beside the window (with the progress window and Cancel) and its failure told once, in the
// words every list of the program uses. A change that was not stored (Cancel, the row held past
// the site's lock wait, the apply given up) leaves nothing pending, where a later save would store
// it behind the user's back: PostNotStored lets an editor open the row again with what was typed,
// so that leaving it asks as any unsaved edit does.
class TDMRowsBeside : public QObject {
    Q_OBJECT
public:
    // What the user reads when another computer holds the row past the site's lock wait.
    static constexpr const char *RowInUseMessage =
        "The record could not be saved: another computer is using it (a record being changed, or a report that is still running). "
        "Nothing was saved. Try again once it is done.";
    static constexpr const char *DeleteInUseMessage =
        "The record could not be deleted: another computer is using it (a record being changed, or a report that is still running). "
        "Nothing was deleted. Try again once it is done.";
    // What the user reads when the change went in but what the screen reads after it (the list
    // again, the record's own lists) waited in vain for another computer's lock.
    static constexpr const char *StoredListBehindMessage =
        "The record was saved. What the screen shows with it could not be read again just now: another computer is using it. "
        "It shows in full once the record is chosen again.";
    static constexpr const char *DeletedListBehindMessage =
        "The record was deleted. The list could not be read again just now: another computer is using it. "
        "It shows the change once it is read again.";

signals:
    // A post of the dataset was not stored and nothing of it is left pending: an editor opens the
    // row again with what was typed, as after a refused row.
    void PostNotStored(Data::Dataset *dataset);

protected:
    explicit TDMRowsBeside(QObject *owner);

    // Stores the change a post or delete of the query left cached as `apply` does (it returns
    // what ApplyAndCommitUpdates returns), every apply it starts sent beside the window with
    // `alongside`. A refused row is the reconcile handler's to tell; the row held past the lock
    // wait and an apply given up outside a row are told here. Returns whether it was stored.
    bool StoreChangeTellingOnce(Data::Query &query, bool deleting, const std::function<int()> &apply,
                                const std::function<void(TSideWork &)> &alongside = {});
    // Stores the cached changes the query took outside a post (many rows at once) beside the
    // window, with the progress text: Cancel and a row held past the lock wait store nothing and
    // leave nothing pending (the caller tells the hold in its words); a refused row is told by the
    // reconcile handler, an apply given up outside a row here.
    ChangesBeside::Outcome StoreBeside(Data::Query &query, const QString &text);
    // Whether the reconcile handler leaves the refusal to the store: a row held past the lock
    // wait while its change went in beside the window is told by the store, once.
    bool ToldByTheStore(const Data::Query &query, const Data::DbError &error) const;
    // The row the user is about to delete (the dataset's beforeDelete): a delete that is not
    // stored leaves the list standing on it again, not on the row the delete moved to. The
    // details of the row it moves to are read once the delete is over, after its one wait.
    void DeleteComing(const Data::Dataset &dataset);

private:
    void notStored(Data::Query &query, bool deleting);
    void backOnTheRowNotDeleted(Data::Query &query);

    // A change is on its way beside the window: its lock wait is told by the store, once.
    bool FStoringBeside = false;
    Data::Bookmark FDeletedRow;
};
