#pragma once

#include <QList>
#include <QPair>
#include <QPointer>
#include <QVariant>

#include "Platform/Data/Dataset/Dataset.h"

namespace Data {

// What a post took from the user: whether the row was new or changed, and the values typed into
// its fields. Taken as the post begins; when the store does not keep the change (refused,
// cancelled, held by another computer) the row opens again with them, so that the user saves
// once more instead of typing it anew.
class TypedRecord {
public:
    // The dataset's row as it is about to be posted.
    static TypedRecord Of(Dataset &dataset);

    // The row open again with what was typed: a new one appended, a changed one in edit. Left
    // alone when the change is still pending (it is there to be mended) or the dataset is not
    // browsing.
    void Reopen(Dataset &dataset) const;

private:
    DatasetState m_posted = DatasetState::Browse;
    QList<QPair<QPointer<Field>, QVariant>> m_values;
};

} // namespace Data
