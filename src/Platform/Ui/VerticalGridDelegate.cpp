#include "Platform/Ui/VerticalGridDelegate.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QPainter>
#include <QPlainTextEdit>

#include "Platform/Ui/VerticalGrid.h"

namespace Ui {

VerticalGridDelegate::VerticalGridDelegate(VerticalGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

VerticalGridRow *VerticalGridDelegate::rowOf(const QModelIndex &index)
{
    return index.isValid() ? static_cast<VerticalGridRow *>(index.internalPointer()) : nullptr;
}

QWidget *VerticalGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    VerticalGridRow *row = rowOf(index);
    if (!row || row->kind() != VerticalGridRow::Kind::Editor)
        return nullptr;
    if (row->repositoryItem)
        return row->repositoryItem->createEditor(parent);
    switch (row->properties.editClass) {
    case EditPropertiesClass::Date: {
        auto *edit = new QDateTimeEdit(parent);
        edit->setCalendarPopup(true);
        return edit;
    }
    case EditPropertiesClass::Memo:
        return new QPlainTextEdit(parent);
    case EditPropertiesClass::ButtonEdit:
        return new ButtonEdit(parent);
    case EditPropertiesClass::CheckBox:
    case EditPropertiesClass::Image:
    case EditPropertiesClass::ProgressBar:
        return nullptr;
    case EditPropertiesClass::Text:
        break;
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void VerticalGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QVariant value = index.data(Qt::EditRole);
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        const int at = combo->findData(value);
        if (at >= 0)
            combo->setCurrentIndex(at);
        else if (combo->isEditable())
            combo->setEditText(value.toString());
        else
            combo->setCurrentIndex(combo->findText(value.toString()));
    } else if (auto *date = qobject_cast<QDateTimeEdit *>(editor)) {
        date->setDateTime(value.toDateTime().isValid() ? value.toDateTime() : QDateTime::currentDateTime());
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(editor)) {
        memo->setPlainText(value.toString());
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        line->setText(value.toString());
    } else {
        QStyledItemDelegate::setEditorData(editor, index);
    }
}

void VerticalGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        const QVariant key = combo->currentData();
        const bool typed = combo->isEditable() && combo->currentText() != combo->itemText(combo->currentIndex());
        model->setData(index, key.isValid() && !typed ? key : QVariant(combo->currentText()), Qt::EditRole);
    } else if (auto *date = qobject_cast<QDateTimeEdit *>(editor)) {
        model->setData(index, date->dateTime(), Qt::EditRole);
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(editor)) {
        model->setData(index, memo->toPlainText(), Qt::EditRole);
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        model->setData(index, line->text(), Qt::EditRole);
    } else {
        QStyledItemDelegate::setModelData(editor, model, index);
    }
}

void VerticalGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    VerticalGridRow *row = rowOf(index);
    if (!row || index.column() != 1 || row->kind() != VerticalGridRow::Kind::Editor) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    if (row->properties.editClass == EditPropertiesClass::ProgressBar) {
        QStyleOptionProgressBar bar;
        bar.rect = option.rect.adjusted(2, 2, -2, -2);
        bar.minimum = 0;
        bar.maximum = 100;
        bar.progress = std::clamp(int(m_grid->rowValue(row).toDouble()), 0, 100);
        bar.text = QStringLiteral("%1%").arg(bar.progress);
        bar.textVisible = true;
        bar.state = option.state;
        QApplication::style()->drawControl(QStyle::CE_ProgressBar, &bar, painter);
        return;
    }
    if (row->properties.editClass == EditPropertiesClass::Image) {
        const QVariant value = m_grid->rowValue(row);
        QImage image = value.typeId() == QMetaType::QImage ? value.value<QImage>() : QImage::fromData(value.toByteArray());
        QStyledItemDelegate::paint(painter, option, QModelIndex());
        if (!image.isNull()) {
            const QRect box = option.rect.adjusted(2, 2, -2, -2);
            QSize size = image.size();
            size.scale(box.size(), Qt::KeepAspectRatio);
            painter->drawImage(QRect(box.topLeft(), size), image);
        }
        return;
    }
    QStyledItemDelegate::paint(painter, option, index);
}

QSize VerticalGridDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (VerticalGridRow *row = rowOf(index); row && row->height > 0)
        size.setHeight(row->height);
    return size;
}

} // namespace Ui
