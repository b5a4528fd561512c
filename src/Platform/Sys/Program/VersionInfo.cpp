/*
 * Answers the program's version strings from constants fixed at build time, unless a replacement
 * has been set. The replacement is one value for the whole process, looked at anew on each call.
 */
#include "Platform/Sys/Program/VersionInfo.h"

#include "BuildInfo.h"

namespace Sys {
namespace {

// US English, Windows Latin 1: the one string table the program is built with.
const QString stringTable = QStringLiteral("\\StringFileInfo\\040904E4\\");

VersionResource builtResource()
{
    return {
        {stringTable + QStringLiteral("CompanyName"), QStringLiteral(VENDREL_COMPANY_NAME)},
        {stringTable + QStringLiteral("ProductName"), QStringLiteral(VENDREL_PRODUCT_NAME)},
        {stringTable + QStringLiteral("ProductVersion"), QStringLiteral(VENDREL_PRODUCT_VERSION)},
        {stringTable + QStringLiteral("FileVersion"), QStringLiteral(VENDREL_FILE_VERSION)},
    };
}

struct Override {
    // Kept apart from the resource, because an active override holding an empty optional stands
    // for a program without any resource.
    bool active = false;
    std::optional<VersionResource> resource;
};

Override &override()
{
    static Override value;
    return value;
}

} // namespace

std::optional<VersionResource> ProgramVersionResource()
{
    if (override().active)
        return override().resource;
    return builtResource();
}

void SetProgramVersionResource(std::optional<VersionResource> resource)
{
    override() = {true, std::move(resource)};
}

void ResetProgramVersionResource()
{
    // The default value is inactive, so the built strings are answered again.
    override() = {};
}

} // namespace Sys
