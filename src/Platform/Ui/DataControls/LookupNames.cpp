/*
 * Keeps what a lookup list says about its records' names as dynamic properties on the item and the
 * combo box, and builds the shown texts from them. The name field set on an item steers both
 * LookupRowText, for rows the list has, and ShowUnlistedCode, for a code it lacks; without one,
 * rows show plain text and unlisted codes are not marked. Both put their texts together through
 * CodeAndName, so a code without a name reads the same everywhere.
 */
#include "Platform/Ui/DataControls/LookupNames.h"

#include <QComboBox>

#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/DataControls/EditRepository.h"

namespace Ui {
namespace {

constexpr const char *NameFieldProperty = "lookupNameField";
constexpr const char *UnlistedCodeProperty = "unlistedCode";
constexpr const char *SaysMissingCodesProperty = "saysMissingCodes";

} // namespace

void SetLookupNameField(EditRepositoryItem *item, const QString &fieldName)
{
    if (item)
        item->setProperty(NameFieldProperty, fieldName);
}

QString LookupNameField(const EditRepositoryItem *item)
{
    return item ? item->property(NameFieldProperty).toString() : QString();
}

QString CodeAndName(const QString &code, const QString &name)
{
    // A name of blanks alone counts as none: "1" with "  " gives "1 (no name)", with " North Yard
    // " it gives "1 - North Yard".
    const QString trimmed = name.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("%1 (no name)").arg(code) : QStringLiteral("%1 - %2").arg(code, trimmed);
}

QString LookupRowText(const EditRepositoryItem *item, Data::Dataset *list, int row)
{
    if (!item || !list)
        return {};
    const Data::Field *shown = list->findField(item->listColumns.value(item->listFieldIndex).fieldName);
    if (!shown)
        return {};
    QString text = list->displayTextAt(row, shown);
    // The key is looked up only for an item with its own shownTextOf, which gets the stored key
    // and the display text; the name is added after it.
    if (const Data::Field *key = item->shownTextOf ? list->findField(item->keyFieldNames) : nullptr)
        text = item->shownTextOf(list->valueAt(row, key).toString(), text);
    const QString nameField = LookupNameField(item);
    const Data::Field *name = nameField.isEmpty() ? nullptr : list->findField(nameField);
    return name ? CodeAndName(text, list->valueAt(row, name).toString()) : text;
}

void ShowUnlistedCode(QComboBox *combo, const EditRepositoryItem *item, int index, const QString &code)
{
    // A null item ends here too, since its name field reads as empty.
    if (!combo || combo->isEditable() || LookupNameField(item).isEmpty())
        return;
    // An index of 0 or more clears both the property and the placeholder, so an earlier code does
    // not linger.
    const QString unlisted = index < 0 ? code : QString();
    combo->setProperty(UnlistedCodeProperty, unlisted);
    combo->setPlaceholderText(unlisted.isEmpty() ? QString() : CodeAndName(unlisted, QString()));
}

QString UnlistedCode(const QComboBox *combo)
{
    // The property may still hold a code after an entry is chosen, so the current index decides.
    return combo && combo->currentIndex() < 0 ? combo->property(UnlistedCodeProperty).toString() : QString();
}

void SayMissingCodes(QComboBox *combo)
{
    if (combo)
        combo->setProperty(SaysMissingCodesProperty, true);
}

bool SaysMissingCodes(const QComboBox *combo)
{
    return combo && combo->property(SaysMissingCodesProperty).toBool();
}

QString MissingCodeText(const QString &code)
{
    return QStringLiteral("%1 (not in the list)").arg(code);
}

} // namespace Ui
