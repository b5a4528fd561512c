#include "Platform/Data/Sql/DetailReads.h"

#include <utility>

namespace Data {

namespace {
DetailReader &installedReader()
{
    static DetailReader reader;
    return reader;
}
} // namespace

void SetDetailReader(DetailReader reader)
{
    installedReader() = std::move(reader);
}

const DetailReader &InstalledDetailReader()
{
    return installedReader();
}

} // namespace Data
