#include "Platform/Ui/VerticalGrid/VerticalGridDelegate.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QPainter>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/OpenCells.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/VerticalGrid/CaptionColumn.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"

namespace Ui {

namespace {

// The editor of one cell of a multi-editor row; null for a cell that only shows its value.
QWidget *cellEditor(const VerticalGridRow::Cell &cell, QWidget *parent)
{
    if (cell.fieldName.isEmpty() || !cell.properties.editing)
        return nullptr;
    if (cell.repositoryItem)
        return cell.repositoryItem->createEditor(parent);
    switch (cell.properties.editClass) {
    case EditPropertiesClass::CheckBox: return new QCheckBox(parent);
    case EditPropertiesClass::Date: {
        auto *edit = new QDateTimeEdit(parent);
        edit->setCalendarPopup(true);
        return edit;
    }
    default: return new QLineEdit(parent);
    }
}

// Whether the person is typing into the editor: the view hands its editors the row's values
// again at every change of the row, and a field that follows each key (a typed weight marks the
// ticket's weight as manual) would put the old value back under the keys.
bool beingTyped(const QWidget *editor)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(editor))
        return line->isModified();
    if (const auto *combo = qobject_cast<const QComboBox *>(editor))
        return combo->lineEdit() && combo->lineEdit()->isModified();
    return false;
}

void showValue(QWidget *editor, const QVariant &value, const VerticalGridRow::Cell *cell = nullptr)
{
    if (beingTyped(editor))
        return;
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        const int at = combo->findData(value);
        if (at >= 0)
            combo->setCurrentIndex(at);
        else if (combo->isEditable())
            combo->setEditText(value.toString());
        else
            combo->setCurrentIndex(combo->findText(value.toString()));
    } else if (auto *check = qobject_cast<QCheckBox *>(editor)) {
        check->setChecked(cell && Data::SameValue(value, cell->properties.valueChecked));
    } else if (auto *date = qobject_cast<QDateTimeEdit *>(editor)) {
        date->setDateTime(value.toDateTime().isValid() ? value.toDateTime() : QDateTime::currentDateTime());
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(editor)) {
        memo->setPlainText(value.toString());
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        line->setText(value.toString());
    }
}

QVariant editedValue(QWidget *editor, const VerticalGridRow::Cell *cell = nullptr)
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        const QVariant key = combo->currentData();
        const bool typed = combo->isEditable() && combo->currentText() != combo->itemText(combo->currentIndex());
        return key.isValid() && !typed ? key : QVariant(combo->currentText());
    }
    if (auto *check = qobject_cast<QCheckBox *>(editor))
        return check->isChecked() ? (cell ? cell->properties.valueChecked : QVariant(1))
                                  : (cell ? cell->properties.valueUnchecked : QVariant(0));
    if (auto *date = qobject_cast<QDateTimeEdit *>(editor))
        return date->dateTime();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(editor))
        return memo->toPlainText();
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        return line->text();
    return {};
}

// Whether what an editor holds is the row's value as it was opened: an empty field left empty
// counts as unchanged (an empty text is no value for a figure or a date).
bool leftAsItWas(const QVariant &edited, const QVariant &shown)
{
    if (shown.isNull() && edited.typeId() == QMetaType::QString)
        return edited.toString().isEmpty();
    return Data::SameValue(edited, shown);
}

// The editors of a multi-editor row side by side; cells that only show their value keep a label.
class MultiEditor : public QWidget {
public:
    MultiEditor(VerticalGridRow *row, QWidget *parent) : QWidget(parent), m_row(row)
    {
        setAutoFillBackground(true);
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(4);
        for (const auto &cell : row->cells) {
            QWidget *editor = cellEditor(cell, this);
            if (!editor)
                editor = new QLabel(this);
            if (!cell.hint.isEmpty())
                editor->setToolTip(cell.hint);
            layout->addWidget(editor, 1);
            m_editors << editor;
            // The view gives the focus to the row's editor, this container: the first cell that
            // takes the keys gets them. Without, the keys stayed with the grid, whose key presses
            // open and rewrite the row of its current index (Ctrl+A and digits over the date).
            if (!focusProxy() && cell.properties.focusing && editor->focusPolicy() != Qt::NoFocus)
                setFocusProxy(editor);
        }
    }
    void load(VerticalGrid *grid)
    {
        for (int i = 0; i < m_editors.size(); ++i) {
            const QVariant value = grid->rowValue(m_row, i);
            if (auto *label = qobject_cast<QLabel *>(m_editors[i]))
                label->setText(value.toString());
            else
                showValue(m_editors[i], value, &m_row->cells[i]);
        }
    }
    void store(VerticalGrid *grid)
    {
        for (int i = 0; i < m_editors.size(); ++i) {
            if (qobject_cast<QLabel *>(m_editors[i]))
                continue;
            const QVariant value = editedValue(m_editors[i], &m_row->cells[i]);
            if (Data::SameValue(value, grid->rowValue(m_row, i)))
                continue;
            if (const EditRepositoryItem *item = m_row->cells[i].repositoryItem; item && !item->acceptsValue(value))
                continue;
            grid->setRowValue(m_row, value, i);
        }
    }
    QWidget *editorAt(int cell) const { return m_editors.value(cell); }

private:
    VerticalGridRow *m_row;
    QList<QWidget *> m_editors;
};

} // namespace

QWidget *VerticalGridDelegate::cellEditorOf(QWidget *editor, int cell)
{
    auto *multi = dynamic_cast<MultiEditor *>(editor);
    return multi ? multi->editorAt(cell) : nullptr;
}

VerticalGridDelegate::VerticalGridDelegate(VerticalGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

VerticalGridRow *VerticalGridDelegate::rowOf(const QModelIndex &index)
{
    return index.isValid() ? static_cast<VerticalGridRow *>(index.internalPointer()) : nullptr;
}

QWidget *VerticalGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QWidget *editor = makeEditor(parent, option, index);
    // The record holds still until the cell closes (a change alert would read the rows again).
    Data::OpenCell(m_grid->dataSet(), editor);
    return editor;
}

void VerticalGridDelegate::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    Data::CloseCell(editor);
    QStyledItemDelegate::destroyEditor(editor, index);
}

QWidget *VerticalGridDelegate::makeEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    VerticalGridRow *row = rowOf(index);
    if (row && row->kind() == VerticalGridRow::Kind::MultiEditor)
        return new MultiEditor(row, parent);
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
    // A figure is edited as the text it shows. The item editor Qt would pick for a number is a
    // spin box, which this grid neither fills nor reads (it would write the field empty when the
    // row is left) and which takes the arrow keys that move through the rows for itself.
    if (const int type = index.data(Qt::EditRole).typeId(); type != QMetaType::QDate && type != QMetaType::QTime && type != QMetaType::QDateTime)
        return new QLineEdit(parent);
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void VerticalGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *multi = dynamic_cast<MultiEditor *>(editor))
        multi->load(m_grid);
    else
        showValue(editor, index.data(Qt::EditRole));
}

void VerticalGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *multi = dynamic_cast<MultiEditor *>(editor)) {
        multi->store(m_grid);
        return;
    }
    const QVariant value = editedValue(editor);
    // An editor left as it was opened writes nothing: going through the rows with the keys opens
    // and closes each one, and a rewrite would run the rules that follow a changed field.
    if (leftAsItWas(value, index.data(Qt::EditRole)))
        return;
    // A value its row's editor item refuses is not written; the row keeps what it had.
    if (const VerticalGridRow *row = rowOf(index); row && row->repositoryItem && !row->repositoryItem->acceptsValue(value))
        return;
    model->setData(index, value, Qt::EditRole);
}

bool VerticalGridDelegate::wrapsCaption(const QModelIndex &index) const
{
    return index.column() == 0 && m_grid->cellAutoHeight;
}

int VerticalGridDelegate::captionWidth(const QModelIndex &index) const
{
    int depth = 0;
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        ++depth;
    // The view indents a row under a category by its indentation, inside the caption column.
    const int indent = (depth + (m_grid->rootIsDecorated() ? 1 : 0)) * m_grid->indentation();
    return std::max(1, m_grid->columnWidth(0) - indent);
}

void VerticalGridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // In a grid whose rows take the height their text needs, a caption longer than its column
    // goes on over more lines instead of losing its end.
    if (wrapsCaption(index)) {
        option->features |= QStyleOptionViewItem::WrapText;
        option->text = UnbrokenCaptionText(option->text);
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
        bar.initFrom(m_grid);
        bar.rect = option.rect.adjusted(2, 2, -2, -2);
        bar.minimum = 0;
        bar.maximum = 100;
        bar.progress = std::clamp(int(m_grid->rowValue(row).toDouble()), 0, 100);
        bar.text = QStringLiteral("%1%").arg(bar.progress);
        bar.textVisible = true;
        bar.state = option.state | QStyle::State_Horizontal;
        m_grid->style()->drawControl(QStyle::CE_ProgressBar, &bar, painter, m_grid);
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
    QStyleOptionViewItem measured(option);
    // A wrapped caption is measured in the width its column gives it.
    // (The style wraps only in a valid rectangle, one with a height.)
    if (wrapsCaption(index))
        measured.rect = QRect(0, 0, captionWidth(index), std::max(1, option.rect.height()));
    QSize size = QStyledItemDelegate::sizeHint(measured, index);
    if (VerticalGridRow *row = rowOf(index); row && row->height > 0)
        size.setHeight(row->height);
    return size;
}

} // namespace Ui
