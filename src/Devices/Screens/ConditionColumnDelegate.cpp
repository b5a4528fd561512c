/*
 * Shows a stored number as the name at that index of a list, and edits it in a combo box whose
 * index is written back as the number. The order of the names is therefore the stored format.
 */
#include "Devices/Screens/ConditionColumnDelegate.h"

#include <QComboBox>

ConditionColumnDelegate::ConditionColumnDelegate(QStringList names, QObject *parent) : QStyledItemDelegate(parent), m_names(std::move(names)) {}

QStringList ConditionColumnDelegate::severityNames()
{
    // New names go at the end, because inserting one would change the meaning of numbers already
    // stored.
    return {QStringLiteral("Information"), QStringLiteral("Warning"), QStringLiteral("Error"), QStringLiteral("Command")};
}

QStringList ConditionColumnDelegate::onOffNames()
{
    return {QStringLiteral("No"), QStringLiteral("Yes")};
}

QString ConditionColumnDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    bool number = false;
    // Empty or non-numeric text leaves number false and falls through to the base class.
    const int stored = value.toString().toInt(&number);
    // A number outside the list is shown as stored rather than hidden.
    if (number && stored >= 0 && stored < m_names.size())
        return m_names.at(stored);
    return QStyledItemDelegate::displayText(value, locale);
}

QWidget *ConditionColumnDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *list = new QComboBox(parent);
    list->addItems(m_names);
    return list;
}

void ConditionColumnDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    bool number = false;
    const int stored = index.data(Qt::EditRole).toString().toInt(&number);
    // A value that has no name opens on the first entry, so committing the editor unchanged stores
    // 0.
    static_cast<QComboBox *>(editor)->setCurrentIndex(number && stored >= 0 && stored < m_names.size() ? stored : 0);
}

void ConditionColumnDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    model->setData(index, static_cast<QComboBox *>(editor)->currentIndex(), Qt::EditRole);
}
