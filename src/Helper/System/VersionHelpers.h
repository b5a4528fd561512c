#pragma once

#include <QString>
#include <memory>

#include "Platform/Sys/Program/VersionInfo.h"

// The program's own version facts, read from the version resource of the program file. Every
// getter returns empty text when the resource or the value is missing.
using VersionInfoBlock = Sys::VersionResource;

// The whole version resource; none when the program has none.
std::unique_ptr<VersionInfoBlock> LoadVersionInfoBlock();

// The value "\StringFileInfo\040904E4\<key>" of the block; empty for an empty key, a missing
// block or a missing value.
QString QueryVersionString(const VersionInfoBlock *block, const QString &key);

QString GetProductName();
QString GetProductVersion();
// Product name, one blank, product version ("Vendrel 3.2").
QString GetProductNameAndVersion();
// Four dotted numbers.
QString GetFileVersion();

// The user's locale name, such as "en-US"; at most 85 characters.
QString GetUserLocaleName();
