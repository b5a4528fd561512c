#include "Platform/Ui/DataControls/CellTyping.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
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

// The widgets of the cell's editor, the editor first.
template <typename Kind>
QList<Kind *> partsOf(QWidget *cell)
{
    QList<Kind *> parts = cell->findChildren<Kind *>();
    if (auto *own = qobject_cast<Kind *>(cell))
        parts.prepend(own);
    return parts;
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
    const bool press = event->type() == QEvent::MouseButtonPress;
    if ((!key && !press) || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    const QAbstractItemView *view = nullptr;
    QWidget *cell = cellHolding(static_cast<QWidget *>(watched), &view);
    const Data::Dataset *rows = cell ? rowsOfCell(cell, view) : nullptr;
    if (!rows)
        return QObject::eventFilter(watched, event);
    if (press) {
        hearPicks(cell, rows);
        return QObject::eventFilter(watched, event);
    }
    if (event->type() == QEvent::InputMethod || writes(static_cast<QKeyEvent *>(event)))
        written(cell, rows);
    tellTakenLater(rows);
    return QObject::eventFilter(watched, event);
}

void CellTyping::written(QWidget *cell, const Data::Dataset *rows)
{
    // A line tells itself when a key changes it; a list without one holds a new choice from
    // this key on, even after an earlier choice was handed over.
    if (cell->findChildren<QLineEdit *>().isEmpty() && !qobject_cast<QLineEdit *>(cell))
        MarkTypedInto(cell);
    m_typed.removeIf([](const Typed &typed) { return !typed.cell || !typed.rows; });
    if (std::none_of(m_typed.cbegin(), m_typed.cend(), [cell](const Typed &typed) { return typed.cell == cell; }))
        m_typed.append({cell, rows});
    emit keyWritten(rows);
}

void CellTyping::tellTakenLater(const Data::Dataset *rows)
{
    const QPointer<const Data::Dataset> taken(rows);
    QTimer::singleShot(0, this, [this, taken] {
        if (taken)
            emit keyTaken(taken);
    });
}

void CellTyping::hearPicks(QWidget *cell, const Data::Dataset *rows)
{
    m_heard.removeAll(nullptr);
    if (m_heard.contains(cell))
        return;
    m_heard.append(cell);
    const QPointer<const Data::Dataset> under(rows);
    const QPointer<QWidget> picked(cell);
    auto pick = [this, under, picked] {
        if (!under || !picked)
            return;
        written(picked, under);
        // The chooser sets the cell's line after telling of the choice.
        QTimer::singleShot(0, this, [this, under, picked] {
            // A value picked shows in the cell's line (an editable list's, a date's) as set by
            // the chooser, not typed: marked as written, Save and leaving hand it over.
            if (picked)
                MarkTypedInto(picked);
            if (under)
                emit keyTaken(under);
        });
    };
    // Only what the user does: an item chosen, a box clicked, a day or an arrow of a date
    // pressed after this press. The cell's own showing of its row's value comes before it.
    for (QComboBox *list : partsOf<QComboBox>(cell))
        connect(list, &QComboBox::activated, this, pick);
    // A box ticked, not a button that only acts (a drop-down memo's, a folder chooser's).
    for (QAbstractButton *box : partsOf<QAbstractButton>(cell))
        if (box->isCheckable())
            connect(box, &QAbstractButton::clicked, this, pick);
    for (QDateTimeEdit *date : partsOf<QDateTimeEdit>(cell))
        connect(date, &QDateTimeEdit::dateTimeChanged, this, pick);
}

} // namespace Ui
