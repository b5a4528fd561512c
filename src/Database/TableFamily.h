#pragma once

#include <QString>
#include <QStringList>

// A ticket table T comes with companion tables named T + "_" + suffix. The schema runners name
// them to the scripts (macros table_name_<suffix>), and the schema register forgets a family by
// exactly these names, never by a pattern that could catch another table beginning alike.
namespace TableFamily {

// The companions of a ticket table, in the order the family is made.
const QStringList &CompanionSuffixes();
// The table and its companions.
QStringList MemberNames(const QString &tableName);
// The companions the trigger scripts may name besides the family (the weighed-in rows).
const QStringList &MacroSuffixes();

// A letter followed by up to 39 letters, digits or underscores (ASCII only).
bool IsValidTableName(const QString &name);

} // namespace TableFamily
