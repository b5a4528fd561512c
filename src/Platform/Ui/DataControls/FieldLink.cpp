#include "Platform/Ui/DataControls/FieldLink.h"
#include "Platform/Ui/DataControls/LookupNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QSpinBox>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/FieldType.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Sys/Program/VdErrorKeptAsTyped.h"
#include "Platform/Ui/Core/ErrorsToldAlready.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"

namespace Ui {

FieldLink::FieldLink(QWidget *editor, Data::DataSource *source, const QString &fieldName, bool immediatePost)
    : QObject(editor), m_editor(editor), m_source(source), m_fieldName(fieldName), m_immediatePost(immediatePost)
{
    // Told of its own field's changes only: a row loaded field by field does not ask every
    // control of the screen about every field.
    if (source)
        source->addFieldListener(fieldName, this, this);
    if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        connect(edit, &QLineEdit::editingFinished, this, &FieldLink::userChanged);
        // A button that sets the value (a chosen file, a cleared name) hands it on at once.
        if (auto *buttons = qobject_cast<ButtonEdit *>(editor))
            connect(buttons, &ButtonEdit::valuePosted, this, &FieldLink::userChanged);
        edit->installEventFilter(this);
    }
    else if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        connect(combo, &QComboBox::activated, this, &FieldLink::userChanged);
        if (combo->isEditable()) {
            connect(combo->lineEdit(), &QLineEdit::editingFinished, this, &FieldLink::userChanged);
            combo->lineEdit()->installEventFilter(this);
        }
        combo->installEventFilter(this);
    } else if (auto *check = qobject_cast<QCheckBox *>(editor))
        connect(check, &QCheckBox::toggled, this, &FieldLink::userChanged);
    else if (auto *spin = qobject_cast<QSpinBox *>(editor))
        connect(spin, &QSpinBox::editingFinished, this, &FieldLink::userChanged);
    else if (auto *doubleSpin = qobject_cast<QDoubleSpinBox *>(editor))
        connect(doubleSpin, &QDoubleSpinBox::editingFinished, this, &FieldLink::userChanged);
    // A note box has no end of editing of its own: its text goes to the field as it is left.
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(editor))
        memo->installEventFilter(this);
    refresh();
}

FieldLink::~FieldLink()
{
    if (m_source)
        m_source->removeFieldListener(this);
}

void FieldLink::setLookup(Data::Dataset *list, const QString &keyField, const QString &listField)
{
    for (const QMetaObject::Connection &connection : std::as_const(m_listConnections))
        disconnect(connection);
    m_listConnections.clear();
    m_list = list;
    m_keyField = keyField;
    m_listField = listField;
    if (list) {
        const auto refill = [this] { scheduleRefill(); };
        m_listConnections << connect(list, &Data::Dataset::afterOpen, this, refill)
                          << connect(list, &Data::Dataset::afterClose, this, refill)
                          << connect(list, &Data::Dataset::afterRefresh, this, refill)
                          << connect(list, &Data::Dataset::rowsReset, this, refill)
                          << connect(list, &Data::Dataset::rowInserted, this, refill)
                          << connect(list, &Data::Dataset::rowRemoved, this, refill)
                          << connect(list, &Data::Dataset::rowChanged, this, refill);
    }
    refresh();
}

bool FieldLink::editsText(const QEvent *event)
{
    if (event->type() == QEvent::InputMethod)
        return !static_cast<const QInputMethodEvent *>(event)->commitString().isEmpty();
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    for (const QKeySequence::StandardKey edit : {QKeySequence::Paste, QKeySequence::Cut, QKeySequence::Undo, QKeySequence::Redo,
                                                 QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord})
        if (key->matches(edit))
            return true;
    switch (key->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return true;
    default:
        break;
    }
    const QString text = key->text();
    return !text.isEmpty() && text.at(0).isPrint() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

bool FieldLink::eventFilter(QObject *watched, QEvent *event)
{
    auto *combo = qobject_cast<QComboBox *>(m_editor.data());
    const auto *line = qobject_cast<const QLineEdit *>(watched);
    if (auto *own = qobject_cast<QLineEdit *>(m_editor.data()); own && watched == own && !own->isReadOnly()) {
        if (event->type() == QEvent::FocusIn || editsText(event))
            showPlainForTyping(own);
        else if (event->type() == QEvent::FocusOut)
            showFormattedAgain();
    }
    if (line && !line->isReadOnly() && editsText(event)) {
        startEdit();
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(watched); memo && memo == m_editor) {
        if (!memo->isReadOnly() && editsText(event))
            startEdit();
        else if (event->type() == QEvent::FocusOut)
            userChanged();
    } else if (combo && watched == combo) {
        // An editable combo box hands the keys it gets to its line itself. Opening the drop-down
        // (a click on its arrow, F4, Alt+Down) or stepping through the items with the keys or
        // the wheel chooses another value.
        const auto *key = event->type() == QEvent::KeyPress ? static_cast<const QKeyEvent *>(event) : nullptr;
        if ((combo->isEditable() && editsText(event)) || event->type() == QEvent::MouseButtonPress || event->type() == QEvent::Wheel
            || (key && (key->key() == Qt::Key_F4 || key->key() == Qt::Key_Up || key->key() == Qt::Key_Down || key->key() == Qt::Key_PageUp
                        || key->key() == Qt::Key_PageDown)))
            startEdit();
    } else if (combo && line && event->type() == QEvent::KeyPress) {
        const int key = static_cast<const QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_F4)
            startEdit();
    }
    return QObject::eventFilter(watched, event);
}

void FieldLink::setValueText(std::function<QString(const QVariant &value)> text)
{
    m_valueText = std::move(text);
    rowChanged(nullptr);
}

bool FieldLink::showsFormatted() const
{
    const Data::Field *f = field();
    return !m_valueText && f && Data::IsNumericType(f->dataType()) && !f->displayFormat().isEmpty();
}

// A number shows as the lists show it, in its field's display format ("12.50", "1,250.00"),
// but for while the operator is in its box: there it reads as stored ("1250.5"), so that keys
// typed after it or over a part of it make a number. The text typed is read back as ever, so
// "12.5" typed stores 12.5 and shows "12.50" once the box is left.
QString FieldLink::shownText(const QVariant &value) const
{
    if (m_valueText)
        return m_valueText(value);
    if (showsFormatted() && !m_plainForTyping)
        return field()->displayTextOf(value);
    return value.toString();
}

// The box is entered, or keys come to it: it shows the value as stored, all of it still
// chosen where it was (a box entered by Tab).
void FieldLink::showPlainForTyping(QLineEdit *edit)
{
    if (m_plainForTyping || !showsFormatted())
        return;
    const bool allChosen = edit->hasSelectedText() && edit->selectedText() == edit->text();
    m_plainForTyping = true;
    rowChanged(nullptr);
    if (allChosen)
        edit->selectAll();
}

// Once left, the box writes the value in its format again, after the text it held is written.
void FieldLink::showFormattedAgain()
{
    if (!m_plainForTyping)
        return;
    m_plainForTyping = false;
    QMetaObject::invokeMethod(this, [this] { rowChanged(nullptr); }, Qt::QueuedConnection);
}

void FieldLink::startEdit()
{
    if (m_showing)
        return;
    Data::Field *f = field();
    if (!f || !m_editor || !m_editor->isEnabled())
        return;
    Data::Dataset *dataset = f->dataSet();
    if (dataset->state() != Data::DatasetState::Browse || dataset->isEmpty() || f->readOnly())
        return;
    try {
        dataset->edit();
    } catch (const VdError &) {
        // A row that cannot be edited takes no typing; the write at the end says why.
    }
}

EditRepositoryItem *FieldLink::repositoryItem() const
{
    return m_item;
}

void FieldLink::setRepositoryItem(EditRepositoryItem *item)
{
    const bool renamed = LookupNameField(item) != LookupNameField(m_item);
    m_item = item;
    // A list that now names its records beside their codes (or no longer does) shows its items so.
    if (renamed && m_list)
        refresh();
}

// Changes of the list come in bursts (a refresh, rows posted one by one): the items are built
// again once the burst is over.
void FieldLink::scheduleRefill()
{
    if (m_refillPending)
        return;
    m_refillPending = true;
    QMetaObject::invokeMethod(this, &FieldLink::refillLookup, Qt::QueuedConnection);
}

void FieldLink::refillLookup()
{
    m_refillPending = false;
    auto *combo = qobject_cast<QComboBox *>(m_editor.data());
    if (!combo || !m_list)
        return;
    if (!typing()) {
        refresh();
        return;
    }
    // The operator is typing: the new items come in under the text, its cursor and selection.
    QLineEdit *line = combo->lineEdit();
    const QString text = line->text();
    const int cursor = line->cursorPosition();
    const int selectionStart = line->selectionStart();
    const int selectionLength = line->selectionLength();
    m_showing = true;
    {
        const QSignalBlocker blocker(combo);
        fillLookup();
        combo->setCurrentIndex(-1);
        line->setText(text);
        if (selectionStart >= 0)
            line->setSelection(selectionStart, selectionLength);
        else
            line->setCursorPosition(cursor);
    }
    m_showing = false;
}

// An editable combo box whose line has the focus is being typed into.
bool FieldLink::typing() const
{
    auto *combo = qobject_cast<QComboBox *>(m_editor.data());
    return combo && combo->isEditable() && combo->lineEdit() && combo->lineEdit()->hasFocus();
}

bool FieldLink::typedAndUnwritten() const
{
    return typing() && qobject_cast<QComboBox *>(m_editor.data())->lineEdit()->isModified();
}

void FieldLink::setCheckValues(const QVariant &checked, const QVariant &unchecked)
{
    m_checked = checked;
    m_unchecked = unchecked;
    refresh();
}

QString FieldLink::editorText() const
{
    if (auto *edit = qobject_cast<QLineEdit *>(m_editor.data()))
        return edit->text();
    if (auto *combo = qobject_cast<QComboBox *>(m_editor.data()))
        return combo->currentText();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(m_editor.data()))
        return memo->toPlainText();
    return QString();
}

FieldLink *FieldLink::of(const QWidget *editor)
{
    return editor ? editor->findChild<FieldLink *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

Data::Field *FieldLink::field() const
{
    Data::Dataset *dataset = m_source ? m_source->dataSet() : nullptr;
    return dataset && dataset->isActive() ? dataset->findField(m_fieldName) : nullptr;
}

void FieldLink::fillLookup()
{
    auto *combo = qobject_cast<QComboBox *>(m_editor.data());
    if (!combo || !m_list)
        return;
    if (!m_list->isActive()) {
        const QSignalBlocker blocker(combo);
        combo->clear();
        return;
    }
    const Data::Field *key = m_list->findField(m_keyField);
    const Data::Field *shown = m_list->findField(m_listField);
    if (!key || !shown)
        return;
    // A list that names its records beside their codes shows the names in the drop-down too.
    const QString nameField = LookupNameField(m_item);
    const Data::Field *name = nameField.isEmpty() ? nullptr : m_list->findField(nameField);
    const QSignalBlocker blocker(combo);
    combo->clear();
    for (int row = 0; row < m_list->recordCount(); ++row) {
        QString text = m_list->valueAt(row, shown).toString();
        // A row whose shown field says nothing the site can read (a ticket table without a
        // description) is named as the item names it in the grids' drop-downs.
        if (m_item && m_item->shownTextOf)
            text = m_item->shownTextOf(m_list->valueAt(row, key).toString(), text);
        combo->addItem(name ? CodeAndName(text, m_list->valueAt(row, name).toString()) : text, m_list->valueAt(row, key));
    }
}

void FieldLink::refresh()
{
    m_showing = true;
    fillLookup();
    m_showing = false;
    rowChanged(nullptr);
}

void FieldLink::rowChanged(Data::Field *changed)
{
    if (changed && changed->fieldName() != m_fieldName)
        return;
    const Data::Field *f = field();
    const bool hasRow = f && !(f->dataSet()->isEmpty() && f->dataSet()->state() == Data::DatasetState::Browse);
    showValue(hasRow ? f->value() : QVariant());
}

// The offered item whose data is the value (items of plain texts carry none), or -1.
int FieldLink::storedValueItem(const QComboBox *combo, const QString &value)
{
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemData(i).isValid() && combo->itemData(i).toString() == value)
            return i;
    return -1;
}

void FieldLink::showValue(const QVariant &value)
{
    // What the operator is typing stays as typed: the field's reactions to a part of it (a
    // partial item taken as a material, which clears the item) must not empty the line under
    // the keys. The typed text is written to the field when the operator leaves the editor.
    if (typedAndUnwritten())
        return;
    m_showing = true;
    // An editor that already shows the value is left alone: the value may come from a handler
    // of that editor's own change, and writing its text back then edits the line mid-change.
    if (auto *edit = qobject_cast<QLineEdit *>(m_editor.data())) {
        // An empty number is no number: a null tare or shrinkage reads "" in its box, not the
        // "0" that a null value's text is, which the operator would take for a value.
        const QString text = value.isNull() ? QString() : shownText(value);
        if (edit->text() != text)
            edit->setText(text);
    } else if (auto *combo = qobject_cast<QComboBox *>(m_editor.data())) {
        // An empty number is no number: a null moisture reads "" in its box, not "0", which may
        // be no item of the list at all.
        const QString text = value.isNull() ? QString() : value.toString();
        int index = -1;
        if (m_list) {
            for (int i = 0; i < combo->count() && index < 0; ++i)
                if (combo->itemData(i).toString() == text)
                    index = i;
        } else {
            index = storedValueItem(combo, text);
            if (index < 0)
                index = combo->findText(text);
        }
        // A line that already shows the value is left as it is: setting the index again would put
        // the cursor at its end and drop the completion the operator is typing into, so that
        // the next keys land after the completed text ("ACME" typed becoming "ACMECME").
        const QString shown = index >= 0 ? combo->itemText(index) : text;
        if (combo->isEditable() && combo->currentText() == shown) {
            // nothing to show
        } else if (index < 0 && combo->isEditable()) {
            if (combo->currentIndex() >= 0 || combo->currentText() != text) {
                combo->setCurrentIndex(-1);
                combo->setEditText(text);
            }
        } else if (combo->currentIndex() != index) {
            combo->setCurrentIndex(index);
        } else if (combo->isEditable()) {
            // The item stands chosen while the line holds other text (typed, then refused): the
            // line shows the value again, not what the field did not take.
            combo->setEditText(shown);
        }
        // A fixed list that names its records: a code no record of the list has (a new site's
        // company "1" before the company is entered) shows as a code without a name, not as
        // an empty box.
        ShowUnlistedCode(combo, m_item, index, text);
        if (index < 0 && !text.isEmpty() && combo->isEditable() && m_list && SaysMissingCodes(combo))
            combo->setEditText(MissingCodeText(text));
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(m_editor.data())) {
        // Lines still being typed stay as typed until the box is left.
        if (!(memo->hasFocus() && memo->document()->isModified()) && memo->toPlainText() != value.toString())
            memo->setPlainText(value.toString());
    } else if (auto *check = qobject_cast<QCheckBox *>(m_editor.data())) {
        check->setChecked(value.isValid() && value.toString() == m_checked.toString());
    } else if (auto *spin = qobject_cast<QSpinBox *>(m_editor.data())) {
        spin->setValue(value.toInt());
    } else if (auto *doubleSpin = qobject_cast<QDoubleSpinBox *>(m_editor.data())) {
        doubleSpin->setValue(value.toDouble());
    }
    m_showing = false;
}

QVariant FieldLink::editorValue() const
{
    if (auto *edit = qobject_cast<QLineEdit *>(m_editor.data())) {
        // A number, date or flag box emptied holds no value; a text box holds the empty text.
        const Data::Field *f = field();
        if (f && !Data::IsStringType(f->dataType()) && edit->text().trimmed().isEmpty())
            return QVariant();
        return edit->text();
    }
    if (auto *combo = qobject_cast<QComboBox *>(m_editor.data())) {
        if (!m_list) {
            // An offered item that carries the value it stands for stores that value.
            const QString text = combo->currentText();
            const int offered = combo->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
            if (offered >= 0 && combo->itemData(offered).isValid())
                return combo->itemData(offered);
            return text;
        }
        if (!combo->isEditable())
            return combo->currentData();
        // Typed text chooses the row it names even though the list's current row did not move;
        // a text that no row shows stands as typed.
        // An item without data is none of the list's rows: the combo box itself added it for
        // the text typed and ended with Enter, and the text stands.
        const QString text = combo->currentText();
        // The missing code as shown, not typed over, stands for the code itself.
        if (const Data::Field *f = field(); f && SaysMissingCodes(combo) && text == MissingCodeText(f->asString()))
            return f->value();
        if (combo->currentIndex() >= 0 && combo->itemText(combo->currentIndex()) == text && combo->currentData().isValid())
            return combo->currentData();
        const int typed = combo->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        if (typed >= 0 && combo->itemData(typed).isValid())
            return combo->itemData(typed);
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    if (auto *memo = qobject_cast<QPlainTextEdit *>(m_editor.data()))
        return memo->toPlainText();
    if (auto *check = qobject_cast<QCheckBox *>(m_editor.data()))
        return check->isChecked() ? m_checked : m_unchecked;
    if (auto *spin = qobject_cast<QSpinBox *>(m_editor.data()))
        return spin->value();
    if (auto *doubleSpin = qobject_cast<QDoubleSpinBox *>(m_editor.data()))
        return doubleSpin->value();
    return {};
}

void FieldLink::userChanged()
{
    if (m_showing)
        return;
    // From here on the field holds what was typed, and the editor shows the field again.
    auto *combo = qobject_cast<QComboBox *>(m_editor.data());
    QLineEdit *typedLine = combo && combo->isEditable() && combo->lineEdit()->isModified() ? combo->lineEdit() : nullptr;
    const auto showWritten = qScopeGuard([this, typedLine] {
        if (!typedLine)
            return;
        typedLine->setModified(false);
        if (Data::Field *written = field())
            rowChanged(written);
    });
    if (auto *memo = qobject_cast<QPlainTextEdit *>(m_editor.data()))
        memo->document()->setModified(false);
    Data::Field *f = field();
    if (!f || (f->dataSet()->isEmpty() && f->dataSet()->state() == Data::DatasetState::Browse))
        return;
    const QVariant value = editorValue();
    if (Data::SameValue(f->value(), value) || f->asString() == value.toString())
        return;
    // The text as it was shown, not typed over: the value stays as it is (a rate of five
    // decimals shown to four is not rounded by leaving its box).
    if (!f->isNull() && shownText(f->value()) == value.toString())
        return;
    Data::Dataset *dataset = f->dataSet();
    if (m_item && !m_item->acceptsValue(value)) {
        rowChanged(f);
        return;
    }
    if (m_check) {
        try {
            m_check(value);
        } catch (const VdError &error) {
            ShowUnlessToldAlready(error);
            rowChanged(f);
            return;
        }
    }
    try {
        if (dataset->state() == Data::DatasetState::Browse)
            dataset->edit();
        dataset->fieldByName(m_fieldName)->setValue(value);
        if (m_item)
            m_item->valueWritten(dataset, value);
        if (m_immediatePost)
            dataset->post();
    } catch (const VdError &error) {
        // A value refused is given up with its edit. A row its store left open with what was
        // typed stays so, to be saved again; so does one whose work was given up and told by
        // whoever gave it up (a line's save cancelled or held beside the window, which opened it
        // again as typed): giving that edit up would lose what the box says is kept.
        const bool toldAlready = ShowUnlessToldAlready(error);
        if (dataset->state() == Data::DatasetState::Edit && !toldAlready && !dynamic_cast<const VdErrorKeptAsTyped *>(&error))
            dataset->cancel();
        rowChanged(nullptr);
    }
}

namespace {

// An editable lookup offers the list's texts as completions of what is typed.
void fillTexts(QComboBox *combo, Data::Dataset *list, const QString &fieldName)
{
    const QString text = combo->currentText();
    combo->clear();
    const Data::Field *field = list && list->isActive() ? list->findField(fieldName) : nullptr;
    if (field)
        for (int row = 0; row < list->recordCount(); ++row) {
            const QString value = list->valueAt(row, field).toString();
            if (!value.isEmpty() && combo->findText(value) < 0)
                combo->addItem(value);
        }
    combo->setEditText(text);
}

} // namespace

void BindLookupItem(QComboBox *combo, FieldLink *link, EditRepositoryItem *item)
{
    if (!combo || !item || !link)
        return;
    link->setRepositoryItem(item);
    Data::Dataset *list = item->listSource ? item->listSource->dataSet() : nullptr;
    if (!list) {
        combo->clear();
        combo->addItems(item->items);
        link->refresh();
        return;
    }
    const QString keyField = item->keyFieldNames.section(QLatin1Char(';'), 0, 0);
    const int shownIndex = qBound(0, item->listFieldIndex, qMax(0, int(item->listColumns.size()) - 1));
    const QString shownField = item->listColumns.isEmpty() ? keyField : item->listColumns.at(shownIndex).fieldName;
    // A list that names its records beside their codes shows the names in a fixed list too
    // (the link takes them from the item bound above).
    const bool named = !combo->isEditable() && !LookupNameField(item).isEmpty();
    const bool byText = !named && (combo->isEditable() || shownField.compare(keyField, Qt::CaseInsensitive) == 0);
    auto fill = [combo, link, list, keyField, shownField, byText] {
        if (byText) {
            fillTexts(combo, list, keyField);
            link->refresh();
        } else {
            link->setLookup(list, keyField, shownField);
        }
    };
    fill();
    // Rows added elsewhere show up in the list; so do the rows of a list filled again as a whole
    // (a trailer list rebuilt after a truck became a trailer), which opens before its rows are in.
    for (auto signal : {&Data::Dataset::afterOpen, &Data::Dataset::afterRefresh, &Data::Dataset::afterPost, &Data::Dataset::afterDelete})
        QObject::connect(list, signal, combo, fill);
    QObject::connect(list, &Data::Dataset::rowsReset, combo, fill);
}

} // namespace Ui
