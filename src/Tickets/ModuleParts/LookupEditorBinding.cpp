/*
 * Attaches a repository item, a data source and a field name to an editor widget and answers
 * questions about that binding. Bind stores the three as dynamic properties on the widget, so no
 * separate table is kept; RecordOf reads the source back, and FieldOf and Editing build on it.
 */
#include "Tickets/ModuleParts/LookupEditorBinding.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ui/DataControls/EditRepository.h"

namespace LookupEditorBinding {

namespace {
const char *const bindingItemProperty = "vdLookupItem";
const char *const bindingSourceProperty = "vdLookupDataSource";
const char *const bindingFieldProperty = "vdLookupFieldName";
} // namespace

void Bind(QWidget *edit, Ui::EditRepositoryItem *item, Data::DataSource *source, const QString &fieldName)
{
    if (!edit)
        return;
    // The pointers are stored as plain QObject pointers, the type the readers ask for. The widget
    // owns neither object, so both must live as long as the binding is used.
    edit->setProperty(bindingItemProperty, QVariant::fromValue<QObject *>(item));
    edit->setProperty(bindingSourceProperty, QVariant::fromValue<QObject *>(source));
    edit->setProperty(bindingFieldProperty, fieldName);
}

Ui::EditRepositoryItem *ItemOf(QWidget *edit)
{
    return edit ? qobject_cast<Ui::EditRepositoryItem *>(edit->property(bindingItemProperty).value<QObject *>()) : nullptr;
}

Data::Dataset *RecordOf(QWidget *edit)
{
    auto *source = edit ? qobject_cast<Data::DataSource *>(edit->property(bindingSourceProperty).value<QObject *>()) : nullptr;
    return source ? source->dataSet() : nullptr;
}

Data::Field *FieldOf(QWidget *edit)
{
    Data::Dataset *record = RecordOf(edit);
    // A null editor yields no record, so the property is not read from it.
    return record ? record->findField(edit->property(bindingFieldProperty).toString()) : nullptr;
}

bool Editing(QWidget *edit)
{
    const Data::Dataset *record = RecordOf(edit);
    return record && (record->state() == Data::DatasetState::Edit || record->state() == Data::DatasetState::Insert);
}

QString Text(QWidget *edit)
{
    if (auto *combo = qobject_cast<QComboBox *>(edit))
        return combo->currentText();
    if (auto *line = qobject_cast<QLineEdit *>(edit))
        return line->text();
    // Other editors answer through their text property, empty if they have none. The editor must
    // not be null.
    return edit->property("text").toString();
}

bool HasFocus(QWidget *edit)
{
    if (edit->hasFocus())
        return true;
    // An open drop-down list counts as focus, because the popup can hold it instead of the combo
    // box.
    auto *combo = qobject_cast<QComboBox *>(edit);
    return combo && combo->view() && combo->view()->isVisible();
}

bool ListHolds(Data::Dataset *list, const QString &key, const QVariant &value)
{
    if (!list || !list->isActive() || list->isEmpty())
        return false;
    // Looks the key up by itself: a row that matches returns its own key, a miss comes back
    // invalid or null.
    const QVariant result = list->lookup(key, value, key);
    return result.isValid() && !result.isNull();
}

} // namespace LookupEditorBinding
