#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>

#include "Platform/Data/Dataset/DataSource.h"

class QComboBox;
class QEvent;
class QLineEdit;
class QWidget;

namespace Data {
class DataSource;
class Dataset;
class Field;
} // namespace Data

// Binds an edit control to one field of a data source's current row: the control shows the
// field and follows every change of the row; what the user enters is written to the field (the
// row goes into edit state first) and, with immediate post, posted at once. Line edits, combo
// boxes (plain texts, items that show a text and store their data, or a lookup list of key and
// shown text), check boxes (the checked and unchecked values) and spin boxes are supported. A
// value the data refuses is shown in an error box and the edit is undone.
namespace Ui {

class EditRepositoryItem;

class FieldLink : public QObject, private Data::FieldListener {
    Q_OBJECT
public:
    FieldLink(QWidget *editor, Data::DataSource *source, const QString &fieldName, bool immediatePost = true);
    ~FieldLink() override;

    // A combo box that lists the rows of `list` (shown field), storing the key field's value. The
    // items follow the list: rows it gains or loses later (a truck added elsewhere, a refresh)
    // come into the drop-down without the editor losing what is being typed.
    void setLookup(Data::Dataset *list, const QString &keyField, const QString &listField);
    void setCheckValues(const QVariant &checked, const QVariant &unchecked);
    // The editor item whose rules apply to what the user enters here: its check runs before the
    // value is written (a refusal is shown and the editor shows the field's value again), and it
    // is told once the value is in the field, before the post.
    void setRepositoryItem(EditRepositoryItem *item);
    EditRepositoryItem *repositoryItem() const;
    // A check of this editor's own, run after the item's on what the user enters: it throws
    // VdError, whose text is shown, to refuse the value, and the editor shows the field again.
    void setCheck(std::function<void(const QVariant &value)> check) { m_check = std::move(check); }
    // How a line editor writes a value it shows (an amount with its cents, "32.50"); the text
    // typed is read back as ever, and a text that reads as the value it shows changes nothing.
    void setValueText(std::function<QString(const QVariant &value)> text);

    QWidget *editor() const { return m_editor; }
    QString fieldName() const { return m_fieldName; }
    Data::DataSource *dataSource() const { return m_source; }
    // The lookup list and its key field; none for an editor without a list.
    Data::Dataset *lookupList() const { return m_list; }
    QString lookupKeyField() const { return m_keyField; }
    // The text the editor shows.
    QString editorText() const;
    // Writes what the editor holds to the field now, as leaving the editor would.
    void writeEditorValue() { userChanged(); }
    // The link of an editor, if it has one.
    static FieldLink *of(const QWidget *editor);
    // Shows the field's value again (the lookup list may have changed).
    void refresh();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The row goes into edit state at the first key (or the opened drop-down), before the
    // editor's change handlers run: they read the row's state to tell a choice from a browse.
    void startEdit();
    static bool editsText(const QEvent *event);
    void rowChanged(Data::Field *field);
    void fieldDataChanged(Data::Field *field) override { rowChanged(field); }
    void userChanged();
    QVariant editorValue() const;
    void showValue(const QVariant &value);
    bool showsFormatted() const;
    QString shownText(const QVariant &value) const;
    void showPlainForTyping(QLineEdit *edit);
    void showFormattedAgain();
    void fillLookup();
    static int storedValueItem(const QComboBox *combo, const QString &value);
    void scheduleRefill();
    void refillLookup();
    bool typing() const;
    // The operator typed into the focused line and has not left it yet.
    bool typedAndUnwritten() const;
    Data::Field *field() const;

    QPointer<QWidget> m_editor;
    QPointer<Data::DataSource> m_source;
    QString m_fieldName;
    bool m_immediatePost;
    QPointer<Data::Dataset> m_list;
    QString m_keyField;
    QString m_listField;
    QVariant m_checked = 1;
    QVariant m_unchecked = 0;
    bool m_showing = false;
    // The box the operator is in shows its number as stored, not in its display format.
    bool m_plainForTyping = false;
    QPointer<EditRepositoryItem> m_item;
    std::function<void(const QVariant &value)> m_check;
    std::function<QString(const QVariant &value)> m_valueText;
    bool m_refillPending = false;
    QList<QMetaObject::Connection> m_listConnections;
};

// Gives a combo box bound by `link` the list of a repository item: the rows of its list source
// (kept current when the list changes) or its fixed items, and the item's rules.
void BindLookupItem(QComboBox *combo, FieldLink *link, EditRepositoryItem *item);

} // namespace Ui
