#pragma once

#include <QLineEdit>
#include <functional>
#include <optional>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QPair>
#include <QStringList>
#include <QVariant>

// Editor items that grids and inspectors bind their columns and rows to: a description of an
// editor (button edit, combo box, lookup combo box, check box) from which the view creates the
// editor it shows. Button clicks of every editor made from one item reach that item.
class QComboBox;
class QFrame;
class QPlainTextEdit;

namespace Data {
class DataSource;
class Dataset;
}

namespace Ui {

class ImageList;

// A line edit with buttons at its end.
class ButtonEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit ButtonEdit(QWidget *parent = nullptr);
    void addButton(const QIcon &icon, const QString &hint);
    int buttonCount() const { return m_buttonCount; }
    void clickButton(int index) { emit buttonClicked(index); }

    // Asks the view to put the data behind the edit into edit mode, then changes the text, marks
    // it modified and hands the value on: what a button does when it sets the edit's value.
    void setValueAndPost(const QString &value);

signals:
    void buttonClicked(int index);
    void editingRequested();
    void valuePosted();

private:
    int m_buttonCount = 0;
};

// A cell editor that drops down a multi-line text editor with a size grip: the line shows the
// text, the drop-down edits all of it, and closing the drop-down hands the text to the line as
// typed there, so the view writes it to the focused row's field.
class MemoPopupEdit : public ButtonEdit {
    Q_OBJECT
public:
    explicit MemoPopupEdit(QWidget *parent = nullptr, int popupWidth = 200);
    void showPopup();
    bool isPopupVisible() const;
    QPlainTextEdit *memo() const { return m_memo; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QFrame *m_popup;
    QPlainTextEdit *m_memo;
    QString m_shownText;
};

class EditRepositoryItem : public QObject {
    Q_OBJECT
public:
    enum class Kind { ButtonEdit, ComboBox, LookupComboBox, CheckBox, MaskEdit, CheckComboBox, Image, DateEdit, MemoPopup };
    struct Button {
        QString caption;
        QString hint;
        int imageIndex = -1;
        bool isDefault = false;
    };

    EditRepositoryItem(Kind kind, const QString &name, QObject *parent);

    Kind kind() const { return m_kind; }
    QList<Button> buttons;
    ImageList *images = nullptr;
    QStringList items;                            // combo box
    int dropDownRows = 8;                         // combo box
    bool fixedList = false;                       // typing limited to the list
    QList<QPair<QVariant, QString>> lookupItems;  // lookup combo box: key and shown text

    // Lookup combo box over the rows of a data source: the key field is the value, the list
    // columns show in the drop-down and the column `listFieldIndex` in the edit.
    struct ListColumn {
        QString fieldName;
        int width = 0; // pixels; 0 lets the drop-down choose
        int minWidth = 0;
        bool headerVisible = true;
        bool sortAscending = false; // the drop-down lists its rows ordered by this column
    };
    enum class ListStyle { Default, Fixed, Edit }; // Fixed: from the list only; Edit: free text with completion
    QPointer<Data::DataSource> listSource;
    QString keyFieldNames;
    QList<ListColumn> listColumns;
    int listFieldIndex = 0;
    // What the edit shows for a row whose list field says nothing the site can read (a ticket
    // table without a description): given the row's key and its list field's text. Unset, the text.
    std::function<QString(const QString &key, const QString &shown)> shownTextOf;
    ListStyle listStyle = ListStyle::Default;
    bool dropDownSizeable = false;
    bool dropDownAutoSize = false;
    bool gridLines = true;
    ListColumn *findListColumn(const QString &fieldName);
    // The text a lookup combo box shows for a key: the text of its item, or the list field's text
    // in the list's row of that key. False when the item is no lookup or no row holds the key.
    bool lookupText(const QVariant &key, QString &text) const;

    // Check combo box: items ticked in the drop-down; its value names the ticked items.
    struct CheckItem {
        QString description;
        quintptr tag = 0;
        bool enabled = true;
        bool checked = false;
    };
    QList<CheckItem> checkItems;
    QString emptySelectionText;
    // The value of the ticked items (indexes into the items): for each in item order ";", the
    // length of its description, ":" and the description; empty when none is ticked.
    static QString CheckedItemsValue(const QList<CheckItem> &items, const QList<int> &ticked);
    // Date edit: a calendar drop-down; with the time of day when showTime is set.
    bool showTime = false;
    // Drop-down memo: the width of its drop-down in pixels.
    int popupWidth = 200;
    QVariant valueChecked = 1;                    // check box
    QVariant valueUnchecked = 0;
    bool immediatePost = false;
    // Image: the picture fitted with proportional stretch, and the custom commands of its
    // context menu (their clicks arrive at customClick with the command's index).
    QStringList customCommands;
    // Text editors (button edit, mask edit): the whole text must match the expression (none when
    // empty), and how the characters are echoed.
    QString maskRegExp;
    QLineEdit::EchoMode echoMode = QLineEdit::Normal;
    // Gives an editor of this item the item's mask as it stands now (none when it is empty).
    void applyMask(QLineEdit *edit) const;

    // The check of a value entered in an editor of this item, before it is written: it throws
    // VdError, whose text is shown, to refuse the value. Unset, every value is taken.
    std::function<void(const QVariant &value)> validate;
    // Runs `validate` on the value; a refusal is shown in an error box. Whether it may be written.
    bool acceptsValue(const QVariant &value) const;
    // Told by the view once a value entered in an editor of this item is in its field, while the
    // row is still being edited (before an immediate post): the item's rule may set more fields.
    void valueWritten(Data::Dataset *dataset, const QVariant &value) { emit editValueChanged(dataset, value); }

    // Makes an editor of this item; its button clicks arrive at buttonClick.
    QWidget *createEditor(QWidget *parent);

signals:
    void buttonClick(QWidget *editor, int index);
    // The text of an editor made from this item changed (typed, chosen or set by code).
    void change(QWidget *editor);
    // A value entered in an editor of this item was written to the row of `dataset`.
    void editValueChanged(Data::Dataset *dataset, const QVariant &value);
    void customClick(QWidget *editor, int index);
    // Check combo box: the user clicked the item of that index, before its tick changes. The
    // owner of the item decides the ticks and tells the editors with checkItemsChanged.
    void clickCheck(QWidget *editor, int index);
    void checkItemsChanged();

private:
    void applyTextSettings(QLineEdit *edit);
    void fillFromListSource(QComboBox *combo) const;
    Kind m_kind;
};

class EditRepository : public QObject {
    Q_OBJECT
public:
    explicit EditRepository(QObject *parent = nullptr) : QObject(parent) {}
    EditRepositoryItem *createItem(EditRepositoryItem::Kind kind, const QString &name);
    QList<EditRepositoryItem *> items() const;
};

} // namespace Ui
