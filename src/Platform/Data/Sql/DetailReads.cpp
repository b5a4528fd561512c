/*
 * Holds two process-wide hooks for reading rows elsewhere, each in a function-local static built
 * on first use; a setter replaces its hook, and an empty function means that none is installed.
 */
#include "Platform/Data/Sql/DetailReads.h"

#include <utility>

namespace Data {

namespace {
DetailReader &installedReader()
{
    static DetailReader reader;
    return reader;
}

FirstReadOpener &installedOpener()
{
    static FirstReadOpener opener;
    return opener;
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

void SetFirstReadOpener(FirstReadOpener opener)
{
    installedOpener() = std::move(opener);
}

const FirstReadOpener &InstalledFirstReadOpener()
{
    return installedOpener();
}

} // namespace Data
