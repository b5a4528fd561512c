#pragma once

#include <QString>
#include <QVariant>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;
class TEditorMapGroup;
class TFrameEditor;
namespace Data {
class DataSource;
}
namespace Ui {
class EditRepositoryItem;
class LayoutGroup;
class LayoutItem;
class MarkupLabel;
} // namespace Ui

// The designed edit controls of the record editors: each control bound to one field of the
// editor's DataSourceFrameEditor and placed in a layout item of its own, named after the control
// ("cxDBTextEditName" sits in "dxLayoutItemTextEditName").
namespace EditorControls {

QString ItemNameOf(const QString &controlName);
// The layout item that holds the control; null when it has none.
Ui::LayoutItem *ItemOf(TFrameEditor *editor, const QWidget *control);

QLineEdit *AddTextEdit(TFrameEditor *editor, Ui::LayoutGroup *group, const QString &name, const QString &caption,
                       const QString &fieldName);
// A text edit made from a repository item, with its buttons (a file name to choose, an address
// to mail); a plain text edit without an item.
QLineEdit *AddButtonEdit(TFrameEditor *editor, Ui::LayoutGroup *group, const QString &name, const QString &caption,
                         const QString &fieldName, Ui::EditRepositoryItem *item);
// A pick list: free text, with the list's values offered. Without `editable` only the list's
// entries can be chosen.
QComboBox *AddLookupCombo(TFrameEditor *editor, Ui::LayoutGroup *group, const QString &name, const QString &caption,
                          const QString &fieldName, bool editable = true);
QCheckBox *AddCheckBox(TFrameEditor *editor, Ui::LayoutGroup *group, const QString &name, const QString &caption,
                       const QString &fieldName, const QVariant &checked = QStringLiteral("1"),
                       const QVariant &unchecked = QStringLiteral("0"));
// A label that shows the field's text.
QLabel *AddFieldLabel(TFrameEditor *editor, Ui::LayoutGroup *group, const QString &name, const QString &caption,
                      const QString &fieldName);
Ui::MarkupLabel *AddNote(Ui::LayoutGroup *group, const QString &itemName, const QString &markup);
Ui::LayoutGroup *AddTab(Ui::LayoutGroup *tabs, const QString &name, const QString &caption);
// A borderless group whose items stand side by side. Its caption, never shown on the screen,
// names the row in the Customize window, where a row without one reads only "Group".
Ui::LayoutGroup *AddRow(Ui::LayoutGroup *parent, const QString &name, const QString &caption = QString());
// A borderless group whose items stand one under the other, its caption shown only in the
// Customize window.
Ui::LayoutGroup *AddColumn(Ui::LayoutGroup *parent, const QString &name, const QString &caption);
// The layout item of that name (the notes are found so).
Ui::LayoutItem *FindItem(TFrameEditor *editor, const QString &name);

// The address and contact controls that several editors share, bound to the usual fields.
struct TAddressControls {
    QLineEdit *Name = nullptr;
    QLineEdit *Addr1 = nullptr;
    QLineEdit *Addr2 = nullptr;
    QComboBox *City = nullptr;
    QComboBox *Province = nullptr;
    QLineEdit *PostalCode = nullptr;
};
TAddressControls AddAddress(TFrameEditor *editor, Ui::LayoutGroup *group);
struct TContactControls {
    QComboBox *Phone1Description = nullptr;
    QLineEdit *Phone1 = nullptr;
    QComboBox *Phone2Description = nullptr;
    QLineEdit *Phone2 = nullptr;
    QLineEdit *ContactName = nullptr;
    QLineEdit *ContactEmail = nullptr;
    QLineEdit *ContactOther = nullptr;
};
// The e-mail edit takes the buttons of `emailItem` when one is given.
TContactControls AddContact(TFrameEditor *editor, Ui::LayoutGroup *group, Ui::EditRepositoryItem *emailItem = nullptr);
// The collapsible "Map" group beside the editor, which makes its map frame when first expanded.
TEditorMapGroup *AddMapGroup(TFrameEditor *editor);
// The "Map Location" tab of the place editors: latitude and longitude.
void AddMapLocationTab(TFrameEditor *editor, Ui::LayoutGroup *tabs, QLineEdit **latitude, QLineEdit **longitude);
// Captions from the display labels of the fields, followed by ":".
void CaptionFromFieldLabel(TFrameEditor *editor, QWidget *control, const QString &fieldName);

// The item's rules apply to what is entered in the control: its check before the value is
// written, its handlers once it is in the field.
void BindEditItem(QWidget *control, Ui::EditRepositoryItem *item);
// The repository item bound to the control, or none.
Ui::EditRepositoryItem *BoundItemOf(const QWidget *control);
// Gives a combo box made by AddLookupCombo the list of a repository item: the rows of its list
// source (kept current when the list changes) or its fixed items, and the item's rules.
void BindLookupItem(QComboBox *combo, Ui::EditRepositoryItem *item);

// The note that the database makes the record's ID shows while a record is inserted, on the
// engines that make it (SQLite makes none, so there it keeps its state).
void ShowAutoIdNote(TFrameEditor *editor, Ui::LayoutItem *note);


} // namespace EditorControls
