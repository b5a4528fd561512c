#include "Platform/Data/Dataset/RefusalText.h"

#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"

namespace Data {
namespace {

// The field the engine's name of a column, key or constraint stands for: the column itself, or
// the column a constraint is named after ("vndrel30_truck_truck_id_key"), the longest such name
// where several fit.
const Field *FieldNamed(const Dataset *dataset, const QString &name)
{
    if (!dataset || name.isEmpty())
        return nullptr;
    if (const Field *field = dataset->findField(name))
        return field;
    const Field *named = nullptr;
    for (const Field *field : dataset->fields()) {
        const QString suffix = QLatin1Char('_') + field->fieldName() + QLatin1String("_key");
        if (name.endsWith(suffix, Qt::CaseInsensitive) && (!named || field->fieldName().size() > named->fieldName().size()))
            named = field;
    }
    return named;
}

// Why the database refused what it lacks, or what this computer's login may not do (`doing`:
// "read", "change"), with whom to ask; empty for any other refusal. The engine's words, which
// name the table, are for the log.
QString LackOrRightsReason(const DbError &error, const QString &doing)
{
    if (!error.tableRefusedAsMissing().isEmpty() || !error.columnRefusedAsMissing().isEmpty())
        return QStringLiteral("the database lacks part of what this program keeps there. It may have been made by an older "
                              "version of the program, or been damaged. Ask whoever looks after the database to check it, or "
                              "restore a backup; the program's log names the missing part.");
    if (error.refusedForRights())
        return QStringLiteral("the database does not let this computer's login %1 these records. Ask whoever looks after the "
                              "database to give the login the rights it needs; the program's log names the records refused.")
            .arg(doing);
    return {};
}

} // namespace

QString RefusalText(const Dataset *dataset, const DbError &error)
{
    if (const QString column = error.columnRefusedNull(); !column.isEmpty()) {
        const Field *field = FieldNamed(dataset, column);
        return QStringLiteral("The record was not saved: %1 must have a value.").arg(field ? field->displayLabel() : column);
    }
    if (error.refusedAsDuplicate()) {
        // The refused row is the current one while its refusal is told: its value is named too.
        if (const Field *field = FieldNamed(dataset, error.keyRefusedAsDuplicate())) {
            const QString value = field->asString();
            if (value.isEmpty())
                return QStringLiteral("The record was not saved: another record already has this %1.").arg(field->displayLabel());
            return QStringLiteral("The record was not saved: another record already has %1 \"%2\".").arg(field->displayLabel(), value);
        }
        return QStringLiteral("The record was not saved: another record already has one of its values, and each may be used only once.");
    }
    if (const QString reason = LackOrRightsReason(error, QStringLiteral("change")); !reason.isEmpty())
        return QStringLiteral("The record was not saved: %1").arg(reason);
    return error.message();
}

QString DeleteRefusalText(const DbError &error)
{
    if (const QString reason = DeleteRefusalReason(error); !reason.isEmpty())
        return QStringLiteral("The record was not deleted: %1").arg(reason);
    return error.message();
}

QString DeleteRefusalReason(const DbError &error)
{
    return LackOrRightsReason(error, QStringLiteral("delete"));
}

QString ReadRefusalReason(const DbError &error)
{
    return LackOrRightsReason(error, QStringLiteral("read"));
}

QString OpeningRefusalText(const QString &what, const DbError &error)
{
    const QString reason = ReadRefusalReason(error);
    return reason.isEmpty() ? QString() : QStringLiteral("%1 cannot be opened: %2").arg(what, reason);
}

} // namespace Data
