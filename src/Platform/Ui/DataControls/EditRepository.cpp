#include "Platform/Ui/DataControls/EditRepository.h"

#include <QAbstractItemView>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFrame>
#include <QPlainTextEdit>
#include <QSizeGrip>
#include <QVBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/DataControls/LookupNames.h"
#include "Platform/Ui/Core/ImageList.h"
#include "Platform/Ui/Core/ErrorsToldAlready.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"

namespace Ui {

ButtonEdit::ButtonEdit(QWidget *parent) : QLineEdit(parent) {}

void ButtonEdit::addButton(const QIcon &icon, const QString &hint)
{
    const int index = m_buttonCount++;
    QAction *action = addAction(icon, QLineEdit::TrailingPosition);
    action->setToolTip(hint);
    connect(action, &QAction::triggered, this, [this, index] { emit buttonClicked(index); });
}

void ButtonEdit::setValueAndPost(const QString &value)
{
    emit editingRequested();
    setText(value);
    setModified(true);
    emit valuePosted();
}

MemoPopupEdit::MemoPopupEdit(QWidget *parent, int popupWidth) : ButtonEdit(parent)
{
    // A child of the edit, so the view does not take the drop-down's focus for leaving the cell.
    m_popup = new QFrame(this, Qt::Popup);
    m_popup->setObjectName(QStringLiteral("MemoPopup"));
    m_popup->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(m_popup);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    m_memo = new QPlainTextEdit(m_popup);
    m_memo->setObjectName(QStringLiteral("MemoPopupText"));
    layout->addWidget(m_memo);
    layout->addWidget(new QSizeGrip(m_popup), 0, Qt::AlignBottom | Qt::AlignRight);
    m_popup->resize(popupWidth, 120);
    m_popup->installEventFilter(this);
    addButton(QIcon::fromTheme(QStringLiteral("go-down")), tr("Edit the text"));
    connect(this, &ButtonEdit::buttonClicked, this, [this] { showPopup(); });
}

void MemoPopupEdit::showPopup()
{
    m_shownText = text();
    m_memo->setPlainText(m_shownText);
    m_popup->move(mapToGlobal(QPoint(0, height())));
    m_popup->show();
    m_memo->setFocus();
}

bool MemoPopupEdit::isPopupVisible() const
{
    return m_popup->isVisible();
}

bool MemoPopupEdit::eventFilter(QObject *watched, QEvent *event)
{
    // Closing the drop-down, by a click outside or by code, hands its text over.
    if (watched == m_popup && event->type() == QEvent::Hide) {
        const QString typed = m_memo->toPlainText();
        if (typed != m_shownText)
            setValueAndPost(typed);
        setFocus();
    }
    return ButtonEdit::eventFilter(watched, event);
}

EditRepositoryItem::EditRepositoryItem(Kind kind, const QString &name, QObject *parent)
    : QObject(parent), m_kind(kind)
{
    setObjectName(name);
}

void EditRepositoryItem::applyTextSettings(QLineEdit *edit)
{
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { emit change(edit); });
    edit->setEchoMode(echoMode);
    applyMask(edit);
}

void EditRepositoryItem::applyMask(QLineEdit *edit) const
{
    const QValidator *old = edit->validator();
    // QRegularExpression's \w is ASCII letters, digits and "_" unless asked for Unicode.
    edit->setValidator(maskRegExp.isEmpty() ? nullptr : new QRegularExpressionValidator(QRegularExpression(maskRegExp), edit));
    if (old && old->parent() == edit)
        delete old;
}

bool EditRepositoryItem::acceptsValue(const QVariant &value) const
{
    if (!validate)
        return true;
    try {
        validate(value);
    } catch (const VdError &error) {
        ShowUnlessToldAlready(error);
        return false;
    }
    return true;
}

QWidget *EditRepositoryItem::createEditor(QWidget *parent)
{
    switch (m_kind) {
    case Kind::MaskEdit: {
        auto *edit = new QLineEdit(parent);
        applyTextSettings(edit);
        return edit;
    }
    case Kind::ButtonEdit: {
        auto *edit = new ButtonEdit(parent);
        applyTextSettings(edit);
        for (const Button &button : std::as_const(buttons)) {
            QIcon icon = images ? images->icon(button.imageIndex) : QIcon();
            if (icon.isNull())
                icon = QIcon::fromTheme(QStringLiteral("document-open"));
            edit->addButton(icon, button.hint.isEmpty() ? button.caption : button.hint);
        }
        connect(edit, &ButtonEdit::buttonClicked, this, [this, edit](int index) { emit buttonClick(edit, index); });
        connect(edit, &QLineEdit::returnPressed, edit, [this, edit] {
            for (int i = 0; i < buttons.size(); ++i) {
                if (buttons.at(i).isDefault)
                    edit->clickButton(i);
            }
        });
        return edit;
    }
    case Kind::ComboBox: {
        auto *combo = new QComboBox(parent);
        combo->setEditable(!fixedList);
        combo->addItems(items);
        combo->setMaxVisibleItems(dropDownRows);
        connect(combo, &QComboBox::currentTextChanged, this, [this, combo] { emit change(combo); });
        return combo;
    }
    case Kind::LookupComboBox: {
        auto *combo = new QComboBox(parent);
        combo->setEditable(listStyle == ListStyle::Edit);
        for (const auto &[key, text] : std::as_const(lookupItems))
            combo->addItem(text, key);
        fillFromListSource(combo);
        combo->setMaxVisibleItems(dropDownRows);
        connect(combo, &QComboBox::currentTextChanged, this, [this, combo] { emit change(combo); });
        return combo;
    }
    case Kind::CheckComboBox: {
        auto *combo = new QComboBox(parent);
        auto *model = new QStandardItemModel(combo);
        auto fill = [this, model] {
            model->clear();
            for (const CheckItem &item : std::as_const(checkItems)) {
                auto *row = new QStandardItem(item.description);
                row->setFlags(Qt::ItemIsUserCheckable | (item.enabled ? Qt::ItemIsEnabled : Qt::NoItemFlags));
                row->setData(item.checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
                model->appendRow(row);
            }
        };
        fill();
        combo->setModel(model);
        combo->setPlaceholderText(emptySelectionText);
        combo->setCurrentIndex(-1);
        connect(this, &EditRepositoryItem::checkItemsChanged, combo, [combo, fill] {
            fill();
            combo->setCurrentIndex(-1);
        });
        // A click in the list asks the owner; the list stays open for the next click.
        connect(combo->view(), &QAbstractItemView::pressed, combo, [this, combo](const QModelIndex &index) {
            emit clickCheck(combo, index.row());
        });
        return combo;
    }
    case Kind::CheckBox:
        return new QCheckBox(parent);
    case Kind::Image: {
        auto *image = new QLabel(parent);
        image->setAlignment(Qt::AlignCenter);
        image->setScaledContents(false);
        image->setContextMenuPolicy(Qt::ActionsContextMenu);
        for (int index = 0; index < customCommands.size(); ++index) {
            auto *command = new QAction(customCommands.at(index), image);
            connect(command, &QAction::triggered, this, [this, image, index] { emit customClick(image, index); });
            image->addAction(command);
        }
        return image;
    }
    case Kind::MemoPopup: {
        auto *edit = new MemoPopupEdit(parent, popupWidth);
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { emit change(edit); });
        return edit;
    }
    case Kind::DateEdit: {
        auto *edit = new QDateTimeEdit(QDateTime::currentDateTime(), parent);
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(showTime ? QLocale().dateTimeFormat(QLocale::ShortFormat) : QLocale().dateFormat(QLocale::ShortFormat));
        connect(edit, &QDateTimeEdit::dateTimeChanged, this, [this, edit] { emit change(edit); });
        return edit;
    }
    }
    return nullptr;
}

void EditRepositoryItem::fillFromListSource(QComboBox *combo) const
{
    Data::Dataset *dataset = listSource ? listSource->dataSet() : nullptr;
    if (!dataset || !dataset->isActive() || listColumns.isEmpty())
        return;
    const Data::Field *key = dataset->findField(keyFieldNames);
    const Data::Field *shown = dataset->findField(listColumns.value(listFieldIndex).fieldName);
    if (!key || !shown)
        return;
    for (int row = 0; row < dataset->recordCount(); ++row)
        combo->addItem(LookupRowText(this, dataset, row), dataset->valueAt(row, key));
}

bool EditRepositoryItem::lookupText(const QVariant &key, QString &text) const
{
    if (m_kind != Kind::LookupComboBox || !key.isValid() || key.isNull())
        return false;
    for (const auto &[itemKey, itemText] : lookupItems)
        if (Data::SameValue(itemKey, key)) {
            text = itemText;
            return true;
        }
    Data::Dataset *dataset = listSource ? listSource->dataSet() : nullptr;
    if (!dataset || !dataset->isActive() || listColumns.isEmpty())
        return false;
    const QString shown = listColumns.value(listFieldIndex).fieldName;
    if (const QString nameField = LookupNameField(this);
        !nameField.isEmpty() && !shown.isEmpty() && dataset->findField(keyFieldNames) && dataset->findField(shown) && dataset->findField(nameField)) {
        // A code that no record of the list has yet (a new site's company "1" before the
        // company is entered) has no name either.
        const QVariantList values = dataset->lookup(keyFieldNames, key, shown + QLatin1Char(';') + nameField).toList();
        text = values.size() == 2 ? CodeAndName(values.at(0).toString(), values.at(1).toString()) : CodeAndName(key.toString(), QString());
        return true;
    }
    // A list that shows its key itself needs no look-up.
    if (shown.isEmpty() || shown.compare(keyFieldNames, Qt::CaseInsensitive) == 0 || !dataset->findField(keyFieldNames) ||
        !dataset->findField(shown))
        return false;
    // The keyed look-up goes through the dataset's index of the key: a cell is painted often, and
    // the lists (customers, trucks) can hold thousands of rows.
    const QVariant found = dataset->lookup(keyFieldNames, key, shown);
    if (!found.isValid())
        return false;
    text = shownTextOf ? shownTextOf(key.toString(), found.toString()) : found.toString();
    return true;
}

EditRepositoryItem::ListColumn *EditRepositoryItem::findListColumn(const QString &fieldName)
{
    for (ListColumn &column : listColumns) {
        if (column.fieldName == fieldName)
            return &column;
    }
    return nullptr;
}

QString EditRepositoryItem::CheckedItemsValue(const QList<CheckItem> &items, const QList<int> &ticked)
{
    QString value;
    for (int index = 0; index < items.size(); ++index) {
        if (ticked.contains(index))
            value += QStringLiteral(";%1:%2").arg(items.at(index).description.size()).arg(items.at(index).description);
    }
    return value;
}

EditRepositoryItem *EditRepository::createItem(EditRepositoryItem::Kind kind, const QString &name)
{
    return new EditRepositoryItem(kind, name, this);
}

QList<EditRepositoryItem *> EditRepository::items() const
{
    return findChildren<EditRepositoryItem *>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace Ui
