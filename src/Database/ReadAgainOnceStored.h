#pragma once

#include <memory>

namespace Data {
class Dataset;
} // namespace Data

// A list read again once the change a post or delete left cached in it is stored, without the
// window's thread waiting on a table another computer holds: made before the change is applied,
// its read rides in the apply's own work where that apply goes beside the window (one trip to the
// session, the rows as the change left them, before its commit); where it does not, or where that
// read failed, the list is read beside the window once stored; where its connection cannot read
// beside (ReadsGoBeside), as it stands.
class TReadAgainOnceStored {
public:
    explicit TReadAgainOnceStored(Data::Dataset &list);
    ~TReadAgainOnceStored();
    TReadAgainOnceStored(const TReadAgainOnceStored &) = delete;
    TReadAgainOnceStored &operator=(const TReadAgainOnceStored &) = delete;

    // Once stored: the list's rows as stored, its current row kept (a row stored new at its key).
    // A list edited meanwhile keeps its rows; what the read raised is raised.
    void Take();
    // Once stored: only the current row read again, as stored (the values the database gave it),
    // the other rows left as they are.
    void TakeCurrentRow();

private:
    struct Along;
    Data::Dataset &m_list;
    std::shared_ptr<Along> m_along;
};
