#pragma once

#include <QString>
#include <QVariant>

class QWidget;
namespace Data {
class DataSource;
class Dataset;
class Field;
}
namespace Ui {
class EditRepositoryItem;
}

// Which field an editor made from a repository item edits, as the ticket modules' editor
// handlers read it, and the small questions those handlers ask of an editor.
namespace LookupEditorBinding {

void Bind(QWidget *edit, Ui::EditRepositoryItem *item, Data::DataSource *source, const QString &fieldName);
Ui::EditRepositoryItem *ItemOf(QWidget *edit);
// The dataset the editor edits, and its field; null when the editor is not bound.
Data::Dataset *RecordOf(QWidget *edit);
Data::Field *FieldOf(QWidget *edit);
// Whether the bound dataset is being edited or inserted.
bool Editing(QWidget *edit);
QString Text(QWidget *edit);
// The editor or its open drop-down has the input focus.
bool HasFocus(QWidget *edit);
// Whether the open, non-empty list holds the value under the key column.
bool ListHolds(Data::Dataset *list, const QString &key, const QVariant &value);

} // namespace LookupEditorBinding
