/*
 * Shows stored values by their choice's text and edits them in a combo box filled from the same
 * list, so a cell and its editor offer the same wording.
 */
#include "Devices/Screens/ListChoiceDelegate.h"

#include <QComboBox>

TListChoiceDelegate::TListChoiceDelegate(QList<Choice> choices, QObject *parent) : QStyledItemDelegate(parent), m_choices(std::move(choices)) {}

QList<TListChoiceDelegate::Choice> TListChoiceDelegate::TextChoices(const QStringList &texts)
{
    QList<Choice> choices;
    for (const QString &text : texts)
        choices.append({text, text});
    return choices;
}

// Values are compared as strings, so a stored 1 matches a choice holding "1". The first match
// wins, and a value outside the list falls to the base class's own formatting.
QString TListChoiceDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    for (const Choice &choice : m_choices)
        if (choice.second.toString() == value.toString())
            return choice.first;
    return QStyledItemDelegate::displayText(value, locale);
}

QWidget *TListChoiceDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *combo = new QComboBox(parent);
    for (const Choice &choice : m_choices)
        combo->addItem(choice.first, choice.second);
    return combo;
}

void TListChoiceDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *combo = static_cast<QComboBox *>(editor);
    combo->setCurrentIndex(combo->findData(index.data(Qt::EditRole).toString()));
}

void TListChoiceDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    const auto *combo = static_cast<QComboBox *>(editor);
    // An index of -1 means nothing is chosen, as when the stored value is not in the list; the
    // model then keeps what it had.
    if (combo->currentIndex() >= 0)
        model->setData(index, combo->currentData(), Qt::EditRole);
}
