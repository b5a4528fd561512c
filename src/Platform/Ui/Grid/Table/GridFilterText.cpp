/*
 * Builds filter text by scanning the dataset's rows and collecting, for each of the view's
 * conditions, the raw values whose shown text passes. One condition yields one parenthesised OR
 * list, and the lists are joined by AND. Nothing is cached: a call reads the view's conditions and
 * the dataset's rows as they stand at that moment.
 */
#include "Platform/Ui/Grid/Table/GridFilterText.h"

#include <QSet>
#include <QStringList>

#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"

namespace Ui {

namespace {

QString literal(const QVariant &value, const Data::Field *field)
{
    // Numbers are written unquoted with 17 significant digits, enough to tell any two doubles
    // apart.
    if (IsIntegerType(field->dataType()) || IsFloatType(field->dataType()) || IsBcdType(field->dataType()))
        return QString::number(value.toDouble(), 'g', 17);
    QString text = value.toString();
    // A quote inside the text is doubled so that it does not end the literal early: O'Neil becomes
    // 'O''Neil'.
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

QString bracketed(const QString &fieldName)
{
    return QLatin1Char('[') + fieldName + QLatin1Char(']');
}

} // namespace

QString GridFilterAsDatasetFilter(const GridTableView *view, Data::Dataset *dataset)
{
    if (!view || !dataset || !dataset->isActive() || !view->filterActive())
        return {};
    QStringList parts;
    for (const GridFilterCondition &condition : view->filterConditions()) {
        Data::Field *field = dataset->findField(condition.fieldName);
        if (!field)
            continue;
        const QString name = bracketed(field->fieldName());
        QStringList alternatives;
        // Rows often repeat a value; the set lets each literal into the OR list once, in the order
        // first met.
        QSet<QString> seen;
        bool null = false;
        for (int row = 0; row < dataset->recordCount(); ++row) {
            const QString shown = dataset->displayTextAt(row, field);
            // A contains condition tests its first value as a substring without regard to case;
            // any other condition needs the shown text to equal one of its values exactly.
            const bool passes = condition.contains ? shown.contains(condition.values.value(0), Qt::CaseInsensitive)
                                                   : condition.values.contains(shown);
            if (!passes)
                continue;
            const QVariant value = dataset->valueAt(row, field);
            // A null has no literal to compare with, so it is only noted here and added once as IS
            // NULL after the scan.
            if (value.isNull()) {
                null = true;
                continue;
            }
            const QString text = literal(value, field);
            if (!seen.contains(text)) {
                seen.insert(text);
                alternatives << name + QStringLiteral(" = ") + text;
            }
        }
        if (null)
            alternatives << name + QStringLiteral(" IS NULL");
        // No row passes: a condition that holds for none.
        if (alternatives.isEmpty())
            alternatives << QStringLiteral("(%1 IS NULL AND %1 IS NOT NULL)").arg(name);
        // The parentheses keep the ORs together once AND joins the parts: values 10 and null of
        // Qty give ([Qty] = 10 OR [Qty] IS NULL).
        parts << QLatin1Char('(') + alternatives.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    return parts.join(QStringLiteral(" AND "));
}

} // namespace Ui
