#include "Platform/Ui/DataControls/CellTyping.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/DatasetModel.h"
#include "Platform/Data/Dataset/OpenCells.h"
#include "Platform/Ui/Core/TypedValueHandOver.h"

namespace Ui {

namespace {

// A key that changes the text of the box it reaches (not a move, not Escape, Tab or Enter).
bool writes(const QKeyEvent *key)
{
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete)
        return true;
    return !key->text().isEmpty() && key->text().at(0).isPrint();
}

// The cell's editor that holds the box (the box itself, or the editor it is part of): the widget
// a view opened in its viewport; null outside any cell.
QWidget *cellHolding(QWidget *box, const QAbstractItemView **view)
{
    for (QWidget *up = box; up && up->parentWidget(); up = up->parentWidget())
        if (const auto *owner = qobject_cast<const QAbstractItemView *>(up->parentWidget()->parentWidget());
            owner && up->parentWidget() == owner->viewport()) {
            *view = owner;
            return up;
        }
    return nullptr;
}

// The rows the cell edits: those the view registered it over, or those of the dataset model the
// view shows (through its proxies).
const Data::Dataset *rowsOfCell(const QWidget *cell, const QAbstractItemView *view)
{
    if (const Data::Dataset *rows = Data::RowsUnderCell(cell))
        return rows;
    const QAbstractItemModel *model = view->model();
    while (const auto *proxy = qobject_cast<const QAbstractProxyModel *>(model))
        model = proxy->sourceModel();
    const auto *rows = qobject_cast<const Data::DatasetModel *>(model);
    return rows ? rows->dataSet() : nullptr;
}

} // namespace

CellTyping::CellTyping(QObject *parent) : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

CellTyping *CellTyping::instance()
{
    static QPointer<CellTyping> watcher;
    if (!watcher && QCoreApplication::instance())
        watcher = new CellTyping(QCoreApplication::instance());
    return watcher;
}

bool CellTyping::typedOver(const Data::Dataset *rows)
{
    const CellTyping *typing = instance();
    return rows && typing && std::any_of(typing->m_typed.cbegin(), typing->m_typed.cend(), [rows](const Typed &typed) {
               return typed.rows == rows && typed.cell && typed.cell->isVisible() && TypedInto(typed.cell);
           });
}

bool CellTyping::eventFilter(QObject *watched, QEvent *event)
{
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod;
    if (!key || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    const QAbstractItemView *view = nullptr;
    QWidget *cell = cellHolding(static_cast<QWidget *>(watched), &view);
    const Data::Dataset *rows = cell ? rowsOfCell(cell, view) : nullptr;
    if (!rows)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::InputMethod || writes(static_cast<QKeyEvent *>(event))) {
        m_typed.removeIf([](const Typed &typed) { return !typed.cell || !typed.rows; });
        if (std::none_of(m_typed.cbegin(), m_typed.cend(), [cell](const Typed &typed) { return typed.cell == cell; }))
            m_typed.append({cell, rows});
        emit keyWritten(rows);
    }
    const QPointer<const Data::Dataset> taken(rows);
    QTimer::singleShot(0, this, [this, taken] {
        if (taken)
            emit keyTaken(taken);
    });
    return QObject::eventFilter(watched, event);
}

} // namespace Ui
