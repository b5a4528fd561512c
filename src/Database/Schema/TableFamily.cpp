/*
 * Builds the names of a table's family by joining table name and suffix with an underscore, and
 * checks names by pattern; lists and patterns are made once, at first use.
 */
#include "Database/Schema/TableFamily.h"

#include <QRegularExpression>

namespace TableFamily {

const QStringList &CompanionSuffixes()
{
    static const QStringList suffixes{QStringLiteral("deleted"),    QStringLiteral("item"),
                                      QStringLiteral("image_driver_signature"), QStringLiteral("payment"),
                                      QStringLiteral("attachment"), QStringLiteral("container"),
                                      QStringLiteral("deleted_attachment"),     QStringLiteral("deleted_container"),
                                      QStringLiteral("item_attachment"),        QStringLiteral("item_container")};
    return suffixes;
}

const QStringList &MacroSuffixes()
{
    // Added here and not to CompanionSuffixes(), so MemberNames() does not count T_inbound as part
    // of the family.
    static const QStringList suffixes = CompanionSuffixes() + QStringList{QStringLiteral("inbound")};
    return suffixes;
}

QStringList MemberNames(const QString &tableName)
{
    QStringList names{tableName};
    for (const QString &suffix : CompanionSuffixes())
        names << tableName + QLatin1Char('_') + suffix;
    return names;
}

bool IsValidTableName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,39}$"));
    return pattern.match(name).hasMatch();
}

bool IsValidCompanionTableName(const QString &name)
{
    // The longest suffix has 22 characters, so a 40-character table name gives 40 + 1 + 22 = 63,
    // just what this pattern admits.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,62}$"));
    return pattern.match(name).hasMatch();
}

} // namespace TableFamily
