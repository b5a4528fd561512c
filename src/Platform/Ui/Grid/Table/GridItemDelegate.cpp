/*
 * Carries a cell through editing and draws the rows. createEditor builds the widget and marks the
 * cell open in the dataset, setEditorData loads it, setModelData writes it back and destroyEditor
 * marks the cell closed again. On the way back a typed or chosen value first passes the column's
 * editor item, which is told of it once the model has taken it. Data rows are painted by the base
 * class with a frame added for the focused one, while group rows are drawn here entirely. The
 * tooltip code repeats the measures used in painting, so the two must change together.
 */
#include "Platform/Ui/Grid/Table/GridItemDelegate.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTableView>
#include <QToolTip>

#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/OpenCells.h"
#include "Platform/Data/Dataset/FieldType.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"

namespace Ui {

namespace {

// Where a group row's text starts: each level further in.
int groupTextIndent(int level)
{
    // Level 0 starts at 4 pixels and level 2 at 36. paint and cutText both use this, so the
    // tooltip measures the room that is really drawn in.
    return 4 + level * 16;
}

QDateTimeEdit *newDateEdit(QWidget *parent, const GridColumn *column)
{
    auto *edit = new QDateTimeEdit(parent);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(column->dateKind == GridDateKind::DateAndTime ? QLocale().dateTimeFormat(QLocale::ShortFormat)
                                                                         : QLocale().dateFormat(QLocale::ShortFormat));
    return edit;
}

} // namespace

GridItemDelegate::GridItemDelegate(GridTableView *view) : QStyledItemDelegate(view), m_view(view) {}

// Building is left to makeEditor, so that the steps here reach every kind of editor it returns.
// OpenCell is paired with CloseCell in destroyEditor; without that pairing the dataset would not
// learn that the cell has closed. The const_cast is there because this method is const and the
// commitData signal is not.
QWidget *GridItemDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QWidget *editor = makeEditor(parent, option, index);
    // The cell's own painting must not show through an editor's buttons (a spin box's arrows).
    if (editor) {
        editor->setAutoFillBackground(true);
        // The rows under the cell hold still until it closes (a change alert would read them again).
        Data::OpenCell(m_view->dataSet(), editor);
    }
    // What the drop-down memo hands over goes to the row at once.
    if (auto *memo = qobject_cast<MemoPopupEdit *>(editor))
        connect(memo, &ButtonEdit::valuePosted, this, [this, memo] { emit const_cast<GridItemDelegate *>(this)->commitData(memo); });
    return editor;
}

QWidget *GridItemDelegate::makeEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The order decides the editor: a repository item wins over the column's edit class, and a row
    // position without a column, or any class other than Date, gets Qt's default editor for the
    // value.
    const GridColumn *column = m_view->column(index.column());
    if (!column)
        return QStyledItemDelegate::createEditor(parent, option, index);
    if (column->repositoryItem)
        return column->repositoryItem->createEditor(parent);
    if (column->properties.editClass == EditPropertiesClass::Date)
        return newDateEdit(parent, column);
    return QStyledItemDelegate::createEditor(parent, option, index);
}

int GridItemDelegate::dateEditorWidth(const GridColumn *column) const
{
    const bool dateEditor = column->repositoryItem ? column->repositoryItem->kind() == EditRepositoryItem::Kind::DateEdit
                                                   : column->properties.editClass == EditPropertiesClass::Date;
    if (!dateEditor)
        return 0;
    // A real editor is built and thrown away, as a child of the table's viewport so that it takes
    // the font and style an open cell would have. Its format and font are the cache key, so it is
    // needed even on a hit; the cache saves the size calculation.
    QWidget *table = m_view->table()->viewport();
    QWidget *editor = column->repositoryItem ? column->repositoryItem->createEditor(table) : newDateEdit(table, column);
    auto *edit = qobject_cast<QDateTimeEdit *>(editor);
    // An item of the date kind may still hand back another widget, which counts as no date editor.
    if (!edit) {
        delete editor;
        return 0;
    }
    const QString key = edit->displayFormat() + QLatin1Char('|') + edit->font().key();
    auto found = m_dateEditorWidths.constFind(key);
    if (found == m_dateEditorWidths.constEnd())
        found = m_dateEditorWidths.insert(key, edit->sizeHint().width());
    // The iterator points into the hash, not into the editor, so the width can still be read after
    // the delete.
    delete editor;
    return found.value();
}

void GridItemDelegate::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    // Done before the base class disposes of the editor, while the widget the cell was opened with
    // still exists.
    Data::CloseCell(editor);
    QStyledItemDelegate::destroyEditor(editor, index);
}

bool GridItemDelegate::eventFilter(QObject *object, QEvent *event)
{
    // The base class commits and closes an editor that loses the focus, which would take the memo
    // away as soon as its drop-down opens. Returning false lets the memo handle the event itself.
    if (event->type() == QEvent::FocusOut)
        if (auto *memo = qobject_cast<MemoPopupEdit *>(object); memo && memo->isPopupVisible())
            return false;
    return QStyledItemDelegate::eventFilter(object, event);
}

void GridItemDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QVariant value = index.data(Qt::EditRole);
    if (auto *edit = qobject_cast<QDateTimeEdit *>(editor)) {
        // A date edit cannot show an empty value, so a null cell opens at the current date and
        // time.
        edit->setDateTime(value.isNull() ? QDateTime::currentDateTime() : value.toDateTime());
        return;
    }
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // Items are matched by their data, not their caption. A value with no matching item
        // appears as text in an editable combo; a fixed one keeps the selection it had.
        const int found = combo->findData(value);
        if (found >= 0)
            combo->setCurrentIndex(found);
        else if (combo->isEditable())
            combo->setEditText(value.toString());
        return;
    }
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        line->setText(value.toString());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

bool GridItemDelegate::accepts(const QModelIndex &index, const QVariant &value) const
{
    // A column without an editor item, or a position without a column, takes any value.
    const GridColumn *column = m_view->column(index.column());
    // A value its column's editor item refuses is not written; the cell keeps what it had.
    return !column || !column->repositoryItem || column->repositoryItem->acceptsValue(value);
}

// The column's editor item hears of a value typed into a cell as it hears of one typed into an
// inspector row or a field's editor, while the row is still being edited: its rule may set more
// fields of that row (a typed weight marks itself as typed).
void GridItemDelegate::tellValueWritten(const QModelIndex &index, const QVariant &value) const
{
    const GridColumn *column = m_view->column(index.column());
    Data::Dataset *data = m_view->dataSet();
    if (!column || !column->repositoryItem || !data)
        return;
    // Outside Edit and Insert there is no open row for the item's rule to add fields to, so the
    // item is not told.
    if (data->state() == Data::DatasetState::Edit || data->state() == Data::DatasetState::Insert)
        column->repositoryItem->valueWritten(data, value);
}

void GridItemDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *edit = qobject_cast<QDateTimeEdit *>(editor)) {
        const GridColumn *column = m_view->column(index.column());
        // A date-only column stores midnight: 14:30 on a day is written as 00:00 of the same day.
        const bool dateOnly = column && column->dateKind == GridDateKind::DateOnly;
        model->setData(index, dateOnly ? QDateTime(edit->date(), QTime(0, 0)) : edit->dateTime(), Qt::EditRole);
    } else if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        const QVariant key = combo->currentData();
        // The item's data is written only while the text is still that item's. With an item "Open"
        // holding 1, choosing it writes 1, but typing "Opened" over it writes the text "Opened".
        // An item without data writes its caption.
        const QVariant value = key.isValid() && combo->currentText() == combo->itemText(combo->currentIndex()) ? key : QVariant(combo->currentText());
        // A refused value leaves before setData and before editValueChanged, so nobody hears of a
        // change.
        if (!accepts(index, value))
            return;
        if (model->setData(index, value, Qt::EditRole))
            tellValueWritten(index, value);
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        if (!accepts(index, line->text()))
            return;
        if (model->setData(index, line->text(), Qt::EditRole))
            tellValueWritten(index, line->text());
    } else {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    emit const_cast<GridTableView *>(m_view)->editValueChanged(m_view->column(index.column()));
}

void GridItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The focus frame goes on after the base class has painted; drawn earlier, it would be covered
    // by the cell's background.
    if (!m_view->isGroupRow(index.row())) {
        QStyledItemDelegate::paint(painter, option, index);
        paintFocusedRow(painter, option, index);
        return;
    }
    const int level = m_view->groupLevelOf(index.row());
    RowStyle style;
    QFont font = option.font;
    font.setBold(true);
    // The handler receives a font that is already bold and may change it. Colours it leaves
    // invalid fall back to the palette, and a selected row ignores them for the highlight colours.
    if (m_view->onGetGroupStyle)
        m_view->onGetGroupStyle(level, style, font);
    painter->save();
    const bool selected = option.state & QStyle::State_Selected;
    painter->fillRect(option.rect, selected ? option.palette.highlight() : (style.color.isValid() ? QBrush(style.color) : option.palette.alternateBase()));
    painter->setFont(font);
    painter->setPen(selected ? option.palette.highlightedText().color()
                             : (style.textColor.isValid() ? style.textColor : option.palette.text().color()));
    const QRect text = option.rect.adjusted(groupTextIndent(level), 0, -4, 0);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, groupRowText(index));
    painter->restore();
}

QString GridItemDelegate::groupRowText(const QModelIndex &index) const
{
    // The mark belongs to the drawn text, so cutText counts its width, though the tooltip shows
    // the caption without it.
    const QString mark = m_view->isGroupExpanded(index.row()) ? QStringLiteral("\u25BE ") : QStringLiteral("\u25B8 ");
    return mark + index.data(Qt::DisplayRole).toString();
}

bool GridItemDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // A tooltip of the cell's own (a column's hint) comes first.
    if (event->type() != QEvent::ToolTip || !index.isValid() || !index.data(Qt::ToolTipRole).toString().isEmpty())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString whole = cutText(option, index, view);
    if (whole.isEmpty())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // Passing the cell's rectangle makes the tooltip go away when the cursor leaves the cell.
    QToolTip::showText(event->globalPos(), whole, view->viewport(), option.rect);
    return true;
}

QString GridItemDelegate::cutText(const QStyleOptionViewItem &option, const QModelIndex &index, const QWidget *view) const
{
    if (m_view->isGroupRow(index.row())) {
        QFont font = option.font;
        font.setBold(true);
        RowStyle style;
        // Asked again only for the font, since a larger one needs more width; the colours are not
        // used here.
        if (m_view->onGetGroupStyle)
            m_view->onGetGroupStyle(m_view->groupLevelOf(index.row()), style, font);
        // The same room as in paint: at level 1 a row 200 wide has 200 - 20 - 4 = 176 pixels for
        // its text.
        const int room = option.rect.width() - groupTextIndent(m_view->groupLevelOf(index.row())) - 4;
        return QFontMetrics(font).horizontalAdvance(groupRowText(index)) > room ? index.data(Qt::DisplayRole).toString() : QString();
    }
    // The option handed in does not yet hold the cell's text, icon and font. They are filled into
    // a copy, so the style can also take an icon's space off the text room.
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    if (cell.text.isEmpty())
        return {};
    const QStyle *style = view ? view->style() : QApplication::style();
    const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, view);
    // The style keeps a margin on either side of the text within that rectangle.
    const int margins = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    // With a focus margin of 2 the margins come to 6, so a text of 95 in a room of 100 counts as
    // cut.
    return cell.fontMetrics.horizontalAdvance(cell.text) + margins > room.width() ? cell.text : QString();
}

void GridItemDelegate::paintFocusedRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // A persistent selection leaves the focused row unmarked by it: the row the inspector and the
    // record's editors show is framed, so it can be told from the ticked ones.
    const QTableView *table = m_view->table();
    // In the other selection modes nothing extra is drawn, nor on rows other than the current one.
    if (table->selectionMode() != QAbstractItemView::MultiSelection || table->currentIndex().row() != index.row())
        return;
    painter->save();
    QColor tint = option.palette.highlight().color();
    if (!(option.state & QStyle::State_Selected)) {
        // The tint lies over text that is already painted, so it must stay mostly transparent. A
        // selected row has its highlight and gets the lines alone.
        tint.setAlpha(48);
        painter->fillRect(option.rect, tint);
    }
    // Only top and bottom lines are drawn, one pixel inside the cell, so neighbouring cells join
    // into one frame along the row. A cell covering 0 to 19 gets them at 1 and 18.
    const QRect frame = option.rect.adjusted(0, 1, 0, -1);
    painter->setPen(QPen(option.state & QStyle::State_Selected ? option.palette.highlightedText().color() : option.palette.highlight().color(), 1,
                         Qt::DotLine));
    painter->drawLine(frame.topLeft(), frame.topRight());
    painter->drawLine(frame.bottomLeft(), frame.bottomRight());
    painter->restore();
}

} // namespace Ui
