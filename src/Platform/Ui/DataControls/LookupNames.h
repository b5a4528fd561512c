#pragma once

#include <QString>

// A lookup list keyed on a code that the site may leave a bare number (a company's "1"): the item
// names the field of the record's name, and the edits, cells and drop-downs that show the code
// show the name beside it ("1 - North Yard"), or say that the record has none yet ("1 (no
// name)"). The value stays the code.
class QComboBox;
namespace Data {
class Dataset;
}

namespace Ui {

class EditRepositoryItem;

void SetLookupNameField(EditRepositoryItem *item, const QString &fieldName);
// Empty when the item names no name field.
QString LookupNameField(const EditRepositoryItem *item);
// The code with the record's name beside it.
QString CodeAndName(const QString &code, const QString &name);
// What an edit of the item shows for a row of its list: the list field's text, with the name
// beside it where the item names a name field.
QString LookupRowText(const EditRepositoryItem *item, Data::Dataset *list, int row);
// A list to choose from that names its records, showing `code` at `index` of its entries (-1
// when no record of the list has it: a new site's company "1" before the company is entered):
// such a code shows as a code without a name, "1 (no name)", rather than an empty box, and the
// box still holds it (UnlistedCode).
void ShowUnlistedCode(QComboBox *combo, const EditRepositoryItem *item, int index, const QString &code);
// The code the box shows without an entry of its list; empty when it shows an entry or nothing.
QString UnlistedCode(const QComboBox *combo);
// A box whose code must be one of its list (a ticket's unit, which the save converts by): a code
// the list no longer has (deleted on another computer) shows with the words that say so, "kg
// (not in the list)", so that the save's refusal is understood; the box still stands for the code.
void SayMissingCodes(QComboBox *combo);
bool SaysMissingCodes(const QComboBox *combo);
QString MissingCodeText(const QString &code);

} // namespace Ui
