/*
 * Compares and hashes the keys of ticket groups by content, and tells which keys the two
 * operations can handle. Both look at a value in the same order, null first, then type, then
 * content, so keys that compare equal also hash equal. IsCacheable has to be asked first: a value
 * of another type reads as 0, and two such values of one type would pass as equal.
 */
#include "Tickets/PrintModules/Shared/TodaysTotalsKey.h"

namespace TodaysTotals {

namespace {

bool isCacheable(const KeyValue &v)
{
    if (v.null)
        return true;
    switch (v.type) {
    case QMetaType::QString:
    case QMetaType::QDate:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool: return true;
    default: return false;
    }
}

// Only for values IsCacheable takes.
qint64 wholeValue(const KeyValue &v)
{
    switch (v.type) {
    case QMetaType::QDate: return v.day();
    case QMetaType::Int: return *static_cast<const int *>(v.value.constData());
    case QMetaType::LongLong: return *static_cast<const qlonglong *>(v.value.constData());
    case QMetaType::Bool: return *static_cast<const bool *>(v.value.constData()) ? 1 : 0;
    default: return 0;
    }
}

} // namespace

bool IsCacheable(const Key &key)
{
    for (const KeyValue &v : key)
        if (!isCacheable(v))
            return false;
    return true;
}

bool SameValues::operator()(const Key &a, const Key &b) const
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const KeyValue &x = a[i], &y = b[i];
        // Two nulls match whatever their types, so HashOfValues leaves the type of a null out as
        // well.
        if (x.null || y.null) {
            if (x.null != y.null)
                return false;
            continue;
        }
        // An Int 5 and a LongLong 5 are different values here.
        if (x.type != y.type)
            return false;
        if (x.type == QMetaType::QString ? x.text() != y.text() : wholeValue(x) != wholeValue(y))
            return false;
    }
    return true;
}

size_t HashOfValues::operator()(const Key &key) const
{
    size_t seed = 0;
    for (const KeyValue &v : key) {
        if (v.null)
            seed = qHashMulti(seed, -1);
        else if (v.type == QMetaType::QString)
            seed = qHashMulti(seed, v.type, v.text());
        else
            seed = qHashMulti(seed, v.type, wholeValue(v));
    }
    return seed;
}

} // namespace TodaysTotals
