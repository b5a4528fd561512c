#pragma once

#include <QLineEdit>
#include <QList>
#include <QObject>
#include <QPair>
#include <QStringList>
#include <QVariant>

// Editor items that grids and inspectors bind their columns and rows to: a description of an
// editor (button edit, combo box, lookup combo box, check box) from which the view creates the
// editor it shows. Button clicks of every editor made from one item reach that item.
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

class EditRepositoryItem : public QObject {
    Q_OBJECT
public:
    enum class Kind { ButtonEdit, ComboBox, LookupComboBox, CheckBox, MaskEdit };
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
    QVariant valueChecked = 1;                    // check box
    QVariant valueUnchecked = 0;
    bool immediatePost = false;
    // Text editors (button edit, mask edit): the whole text must match the expression (none when
    // empty), and how the characters are echoed.
    QString maskRegExp;
    QLineEdit::EchoMode echoMode = QLineEdit::Normal;

    // Makes an editor of this item; its button clicks arrive at buttonClick.
    QWidget *createEditor(QWidget *parent);

signals:
    void buttonClick(QWidget *editor, int index);
    // The text of an editor made from this item changed (typed, chosen or set by code).
    void change(QWidget *editor);

private:
    void applyTextSettings(QLineEdit *edit);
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
