/*
 * Builds the widgets of a frame editor, ties them to dataset fields and finds them again later.
 * The field builders create a widget, place it in a layout group and, except for the read-only
 * label, attach a Ui::FieldLink on the editor's DataSourceFrameEditor. No table of controls is
 * kept: the layout item is found by a name derived from the control's object name, and the link is
 * found as a child of the control. Object names therefore act as keys and must stay unchanged
 * after placing. The address and contact builders combine the smaller ones and return the
 * pointers, while the binding helpers work on controls already built.
 */
#include "MasterData/Editors/Base/FrameEditorControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "MasterData/Editors/Base/EditorMapGroup.h"
#include "MasterData/Editors/Base/FrameEditor.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/DataControls/FieldLink.h"
#include "Platform/Ui/DataControls/LookupNames.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"

namespace EditorControls {

namespace {

// Names the control and wraps it in a layout item whose name comes from the same string, which is
// what lets ItemOf get from the control back to its item. Being a template, it returns the
// concrete widget type, so callers need no cast.
template <class Control>
Control *place(TFrameEditor *editor, Ui::LayoutGroup *group, const QString &name, const QString &caption, Control *control)
{
    control->setObjectName(name);
    Ui::LayoutItem *item = group->addItem(ItemNameOf(name), caption, control);
    // An empty caption takes no label space; AddCheckBox relies on this because the box draws its
    // own text.
    item->setCaptionVisible(!caption.isEmpty());
    Q_UNUSED(editor);
    return control;
}

// Null for a null control and for one without a link, so callers must test the result. Only direct
// children are searched, so a link belonging to a nested widget is not taken for the control's
// own.
Ui::FieldLink *linkOf(const QWidget *control)
{
    return control ? control->findChild<Ui::FieldLink *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace

// Swaps the control prefix for the item prefix: "cxDBTextEditName" becomes
// "dxLayoutItemTextEditName". A name with neither prefix is kept whole after the item prefix.
// "cxDBCity" and "cxCity" would both give "dxLayoutItemCity", so one editor must not use such a
// pair.
QString ItemNameOf(const QString &controlName)
{
    QString rest = controlName;
    // The longer prefix has to be tried first: "cx" also matches "cxDBTextEditName" and would
    // leave "DBTextEditName".
    for (const QString &prefix : {QStringLiteral("cxDB"), QStringLiteral("cx")})
        if (rest.startsWith(prefix)) {
            rest = rest.mid(prefix.size());
            break;
        }
    return QStringLiteral("dxLayoutItem") + rest;
}

// Null when the control is null or when what is found under the derived name is not a
// Ui::LayoutItem.
Ui::LayoutItem *ItemOf(TFrameEditor *editor, const QWidget *control)
{
    if (!control)
        return nullptr;
    return qobject_cast<Ui::LayoutItem *>(editor->dxLayoutControl1->findItem(ItemNameOf(control->objectName())));
}

QLineEdit *AddTextEdit(TFrameEditor *editor, Ui::LayoutGroup *group, const QString &name, const QString &caption,
                       const QString &fieldName)
{
    auto *edit = place(editor, group, name, caption, new QLineEdit(editor));
    new Ui::FieldLink(edit, editor->DataSourceFrameEditor, fieldName, false);
    return edit;
}

// A null item is allowed and gives a plain text edit bound to the same field; AddContact passes
// its emailItem straight through on that basis.
QLineEdit *AddButtonEdit(TFrameEditor *editor, Ui::LayoutGroup *group, const QString &name, const QString &caption,
                         const QString &fieldName, Ui::EditRepositoryItem *item)
{
    if (!item)
        return AddTextEdit(editor, group, name, caption, fieldName);
    auto *edit = qobject_cast<QLineEdit *>(item->createEditor(editor));
    // The repository item must create a QLineEdit or a subclass; any other widget makes the cast
    // null, and place dereferences its control.
    Q_ASSERT(edit);
    place(editor, group, name, caption, edit);
    auto *link = new Ui::FieldLink(edit, editor->DataSourceFrameEditor, fieldName, false);
    link->setRepositoryItem(item);
    return edit;
}

// Creates the combo without any rows; BindLookupItem can attach a repository item afterwards.
QComboBox *AddLookupCombo(TFrameEditor *editor, Ui::LayoutGroup *group, const QString &name, const QString &caption,
                          const QString &fieldName, bool editable)
{
    auto *combo = place(editor, group, name, caption, new QComboBox(editor));
    combo->setEditable(editable);
    // In an editable combo, typed text stays in the edit line and is not added to the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMinimumContentsLength(12);
    // With this policy the size hint follows the 12-character minimum rather than the longest row,
    // so long entries do not stretch the layout.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    new Ui::FieldLink(combo, editor->DataSourceFrameEditor, fieldName, false);
    return combo;
}

// The checked and unchecked values are what the two box states stand for in the field, so they
// must suit the field's type.
QCheckBox *AddCheckBox(TFrameEditor *editor, Ui::LayoutGroup *group, const QString &name, const QString &caption,
                       const QString &fieldName, const QVariant &checked, const QVariant &unchecked)
{
    auto *box = place(editor, group, name, QString(), new QCheckBox(caption, editor));
    auto *link = new Ui::FieldLink(box, editor->DataSourceFrameEditor, fieldName, false);
    link->setCheckValues(checked, unchecked);
    return box;
}

// Shows a field as read-only text. It follows the data source by signal instead of a
// Ui::FieldLink, so linkOf returns null for this label and BindEditItem has no effect on it.
QLabel *AddFieldLabel(TFrameEditor *editor, Ui::LayoutGroup *group, const QString &name, const QString &caption,
                      const QString &fieldName)
{
    auto *label = place(editor, group, name, caption, new QLabel(editor));
    Data::DataSource *source = editor->DataSourceFrameEditor;
    // Dataset and field are looked up on every call, so a replaced or reopened dataset leaves no
    // stale field pointer behind.
    auto show = [label, source, fieldName] {
        Data::Dataset *dataset = source->dataSet();
        const Data::Field *field = dataset && dataset->isActive() ? dataset->findField(fieldName) : nullptr;
        // An empty dataset blanks the label only while browsing: during an insert there may be no
        // stored rows yet, but the new record already has values to show.
        if (!field || (dataset->isEmpty() && dataset->state() == Data::DatasetState::Browse)) {
            label->setText(QString());
            return;
        }
        // A date is read as the site writes dates, to the second: the stored text carries
        // milliseconds that no one reads.
        label->setText(Data::IsDateTimeType(field->dataType()) ? field->displayText() : field->asString());
    };
    // A null field is treated as a change to the whole record and refreshes the label; otherwise
    // only this label's own field does. Passing the label as context ends the connection when the
    // label is destroyed.
    QObject::connect(source, &Data::DataSource::dataChange, label, [show, fieldName](Data::DataSource *, Data::Field *field) {
        if (!field || field->fieldName() == fieldName)
            show();
    });
    // Fills the label at once, since the dataset may already be open and no change signal need
    // follow.
    show();
    return label;
}

// Here the caller names the layout item and the label's name is derived from it, the reverse of
// place. Reach the item with FindItem(itemName); ItemOf on the label would look for a different
// name.
Ui::MarkupLabel *AddNote(Ui::LayoutGroup *group, const QString &itemName, const QString &markup)
{
    auto *label = new Ui::MarkupLabel(markup);
    label->setObjectName(itemName + QStringLiteral("Label"));
    label->setWordWrap(true);
    // A note is read, not edited: Tab goes past it to the next field.
    label->setFocusPolicy(Qt::NoFocus);
    Ui::LayoutItem *item = group->addItem(itemName, QString(), label);
    item->setCaptionVisible(false);
    return label;
}

Ui::LayoutGroup *AddTab(Ui::LayoutGroup *tabs, const QString &name, const QString &caption)
{
    Ui::LayoutGroup *tab = tabs->addGroup(name, caption);
    tab->setShowBorder(false);
    return tab;
}

// A row is a column with its direction turned, so both share the hidden caption and border.
Ui::LayoutGroup *AddRow(Ui::LayoutGroup *parent, const QString &name, const QString &caption)
{
    Ui::LayoutGroup *group = AddColumn(parent, name, caption);
    group->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    return group;
}

Ui::LayoutGroup *AddColumn(Ui::LayoutGroup *parent, const QString &name, const QString &caption)
{
    Ui::LayoutGroup *group = parent->addGroup(name, caption);
    group->setCaptionVisible(false);
    group->setShowBorder(false);
    return group;
}

// Takes the layout item's own name exactly as given, whereas ItemOf derives it from a control.
Ui::LayoutItem *FindItem(TFrameEditor *editor, const QString &name)
{
    return qobject_cast<Ui::LayoutItem *>(editor->dxLayoutControl1->findItem(name));
}

// Control and field names are fixed, so the dataset needs these columns, and a second call on the
// same editor would repeat the names that lookups depend on. City, province and postal code share
// one row.
TAddressControls AddAddress(TFrameEditor *editor, Ui::LayoutGroup *group)
{
    TAddressControls c;
    c.Name = AddTextEdit(editor, group, QStringLiteral("cxDBTextEditName"), QStringLiteral("Name:"), QStringLiteral("name"));
    c.Addr1 = AddTextEdit(editor, group, QStringLiteral("cxDBTextEditAddr1"), QStringLiteral("Address 1:"), QStringLiteral("addr1"));
    c.Addr2 = AddTextEdit(editor, group, QStringLiteral("cxDBTextEditAddr2"), QStringLiteral("Address 2:"), QStringLiteral("addr2"));
    Ui::LayoutGroup *cityRow = AddRow(group, QStringLiteral("dxLayoutGroupCity"), QStringLiteral("City and Postal Code"));
    c.City = AddLookupCombo(editor, cityRow, QStringLiteral("cxDBLookupComboBoxCity"), QStringLiteral("City:"), QStringLiteral("city"));
    c.Province = AddLookupCombo(editor, cityRow, QStringLiteral("cxDBComboBoxProvince"), QStringLiteral("Province:"), QStringLiteral("province"));
    c.PostalCode = AddTextEdit(editor, cityRow, QStringLiteral("cxDBTextEditPostalCode"), QStringLiteral("Postal Code:"),
                               QStringLiteral("postal_code"));
    return c;
}

// Captions may repeat those of the address block, such as "Name:", because lookups use control
// names, and these differ: cxDBTextEditContactName against cxDBTextEditName.
TContactControls AddContact(TFrameEditor *editor, Ui::LayoutGroup *group, Ui::EditRepositoryItem *emailItem)
{
    TContactControls c;
    const QString hint = QStringLiteral("(e.g. Phone, Fax, Mobile, Jobsite)");
    Ui::LayoutGroup *phone1 = AddRow(group, QStringLiteral("dxLayoutGroupPhone1"), QStringLiteral("Phone 1"));
    c.Phone1Description = AddLookupCombo(editor, phone1, QStringLiteral("cxDBLookupComboBoxContactPhone1Description"), QStringLiteral("Phone 1:"),
                                         QStringLiteral("phone1_description"));
    c.Phone1 = AddTextEdit(editor, phone1, QStringLiteral("cxDBTextEditPhone1"), QStringLiteral("Number:"), QStringLiteral("phone1"));
    Ui::LayoutGroup *phone2 = AddRow(group, QStringLiteral("dxLayoutGroupPhone2"), QStringLiteral("Phone 2"));
    c.Phone2Description = AddLookupCombo(editor, phone2, QStringLiteral("cxDBLookupComboBoxContactPhone2Description"), QStringLiteral("Phone 2:"),
                                         QStringLiteral("phone2_description"));
    c.Phone2 = AddTextEdit(editor, phone2, QStringLiteral("cxDBTextEditPhone2"), QStringLiteral("Number:"), QStringLiteral("phone2"));
    c.Phone1Description->setToolTip(hint);
    c.Phone2Description->setToolTip(hint);
    c.ContactName = AddTextEdit(editor, group, QStringLiteral("cxDBTextEditContactName"), QStringLiteral("Name:"), QStringLiteral("contact_name"));
    c.ContactEmail = AddButtonEdit(editor, group, QStringLiteral("cxDBTextEditContactEmail"), QStringLiteral("Email:"),
                                   QStringLiteral("contact_email"), emailItem);
    c.ContactOther = AddTextEdit(editor, group, QStringLiteral("cxDBTextEditContactOther"), QStringLiteral("Other:"), QStringLiteral("contact_other"));
    return c;
}

TEditorMapGroup *AddMapGroup(TFrameEditor *editor)
{
    return new TEditorMapGroup(editor);
}

// Both output pointers are written and then dereferenced, so neither may be null.
void AddMapLocationTab(TFrameEditor *editor, Ui::LayoutGroup *tabs, QLineEdit **latitude, QLineEdit **longitude)
{
    Ui::LayoutGroup *location = AddTab(tabs, QStringLiteral("dxLayoutGroupMapLocation"), QStringLiteral("Map Location"));
    *latitude = AddTextEdit(editor, location, QStringLiteral("cxDBTextEditLatitude"), QStringLiteral("Latitude:"), QStringLiteral("location_latitude"));
    *longitude = AddTextEdit(editor, location, QStringLiteral("cxDBTextEditLongitude"), QStringLiteral("Longitude:"),
                             QStringLiteral("location_longitude"));
    (*latitude)->setAlignment(Qt::AlignLeft);
    (*longitude)->setAlignment(Qt::AlignLeft);
}

// Call it once the control is placed and the dataset has its fields; if either is missing the
// caption stays as it was. A postal_code field labelled "ZIP" turns "Postal Code:" into "ZIP:".
void CaptionFromFieldLabel(TFrameEditor *editor, QWidget *control, const QString &fieldName)
{
    Data::Dataset *dataset = editor->GetDataSource() ? editor->GetDataSource()->dataSet() : nullptr;
    const Data::Field *field = dataset ? dataset->findField(fieldName) : nullptr;
    // A field without a label of its own (a locale the address labels do not name) keeps the
    // designed caption rather than showing its column name.
    if (Ui::LayoutItem *item = ItemOf(editor, control); item && field && field->displayLabel() != field->fieldName())
        item->setCaption(field->displayLabel() + QLatin1Char(':'));
}

void BindEditItem(QWidget *control, Ui::EditRepositoryItem *item)
{
    if (Ui::FieldLink *link = linkOf(control))
        link->setRepositoryItem(item);
}

// Null means either that the control has no link or that its link has no item; the caller cannot
// tell which.
Ui::EditRepositoryItem *BoundItemOf(const QWidget *control)
{
    const Ui::FieldLink *link = linkOf(control);
    return link ? link->repositoryItem() : nullptr;
}

void BindLookupItem(QComboBox *combo, Ui::EditRepositoryItem *item)
{
    Ui::BindLookupItem(combo, linkOf(combo), item);
}

// Sets the note once from the current state, so it has to be called again when the dataset enters
// or leaves Insert. With SQLite, no connection or a dataset that is not a query, the note's
// visibility is left untouched rather than hidden.
void ShowAutoIdNote(TFrameEditor *editor, Ui::LayoutItem *note)
{
    Data::Dataset *dataset = editor->DataSourceFrameEditor->dataSet();
    auto *query = qobject_cast<Data::Query *>(dataset);
    if (note && query && query->connection() && query->connection()->rdbmsKind() != Data::Engine::SQLite)
        note->setVisible(dataset->state() == Data::DatasetState::Insert);
}

} // namespace EditorControls
