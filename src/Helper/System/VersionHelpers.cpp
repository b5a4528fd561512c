/*
 * Reads texts from the program's version resource: LoadVersionInfoBlock fetches the block and
 * QueryVersionString looks up one key in it. Nothing is cached, so each product or file version
 * getter loads the resource again. The user's locale name comes from QLocale instead.
 */
#include "Helper/System/VersionHelpers.h"

#include <QLocale>

namespace {

QString programVersionString(const QString &key)
{
    const auto block = LoadVersionInfoBlock();
    return QueryVersionString(block.get(), key);
}

} // namespace

std::unique_ptr<VersionInfoBlock> LoadVersionInfoBlock()
{
    auto resource = Sys::ProgramVersionResource();
    if (!resource)
        return nullptr;
    return std::make_unique<VersionInfoBlock>(std::move(*resource));
}

QString QueryVersionString(const VersionInfoBlock *block, const QString &key)
{
    // Callers hand over block.get() untested, so a missing resource has to be caught here.
    if (key.isEmpty() || !block)
        return {};
    return block->value(QStringLiteral("\\StringFileInfo\\040904E4\\") + key);
}

QString GetProductName()
{
    return programVersionString(QStringLiteral("ProductName"));
}

QString GetProductVersion()
{
    return programVersionString(QStringLiteral("ProductVersion"));
}

QString GetProductNameAndVersion()
{
    const auto block = LoadVersionInfoBlock();
    // The blank is added even when both values are empty, so the result is then a single blank.
    return QueryVersionString(block.get(), QStringLiteral("ProductName")) + QLatin1Char(' ')
        + QueryVersionString(block.get(), QStringLiteral("ProductVersion"));
}

QString GetFileVersion()
{
    return programVersionString(QStringLiteral("FileVersion"));
}

QString GetUserLocaleName()
{
    QString name = QLocale().name();
    name.replace(QLatin1Char('_'), QLatin1Char('-'));
    return name.left(85);
}
