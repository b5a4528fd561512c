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
// The same with up to 62 after the letter: a companion's name (the ticket table's name and a
// suffix) may pass the register's 40 characters, but no engine's identifier limit.
bool IsValidCompanionTableName(const QString &name);

} // namespace TableFamily
