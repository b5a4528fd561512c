#include "Platform/Data/Dataset/OpenCells.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <algorithm>

#include "Platform/Data/Dataset/Dataset.h"

namespace Data {

namespace {

// What is kept on the window's thread: the rows under each open cell, and the calls that wait
// for the cells over some rows to close.
QHash<const QObject *, const Dataset *> &openCells()
{
    static QHash<const QObject *, const Dataset *> cells;
    return cells;
}

struct Waiting {
    const Dataset *rows = nullptr;
    QPointer<QObject> context;
    std::function<void()> call;
};

QList<Waiting> &waiting()
{
    static QList<Waiting> calls;
    return calls;
}

// Rows that go take their cells' marks and the calls waiting on them along.
void forgetRows(const Dataset *rows)
{
    openCells().removeIf([rows](const auto &cell) { return cell.value() == rows; });
    waiting().removeIf([rows](const Waiting &call) { return call.rows == rows; });
}

} // namespace

void OpenCell(const Dataset *rows, const QObject *cell)
{
    if (!rows || !cell)
        return;
    openCells().insert(cell, rows);
    QObject::connect(cell, &QObject::destroyed, [cell] { CloseCell(cell); });
    QObject::connect(rows, &QObject::destroyed, cell, [rows] { forgetRows(rows); });
}

void CloseCell(const QObject *cell)
{
    const Dataset *rows = openCells().take(cell);
    if (!rows || CellOpenOver(rows))
        return;
    QList<Waiting> due;
    waiting().removeIf([rows, &due](const Waiting &call) {
        if (call.rows != rows)
            return false;
        due.append(call);
        return true;
    });
    for (const Waiting &call : std::as_const(due))
        if (call.context)
            QMetaObject::invokeMethod(call.context, call.call, Qt::QueuedConnection);
}

bool CellOpenOver(const Dataset *rows)
{
    const QHash<const QObject *, const Dataset *> &cells = openCells();
    return std::any_of(cells.cbegin(), cells.cend(), [rows](const Dataset *over) { return over == rows; });
}

const Dataset *RowsUnderCell(const QObject *cell)
{
    return openCells().value(cell);
}

void AfterCellsClose(const Dataset *rows, QObject *context, std::function<void()> call)
{
    if (!CellOpenOver(rows)) {
        call();
        return;
    }
    for (Waiting &earlier : waiting())
        if (earlier.rows == rows && earlier.context == context) {
            earlier.call = std::move(call);
            return;
        }
    waiting().append({rows, context, std::move(call)});
}

bool MayReadAgain(const Dataset *rows)
{
    return rows->state() == DatasetState::Browse && !CellOpenOver(rows) && !rows->updatesPending();
}

bool ReadAgainWhenFree(std::initializer_list<const Dataset *> rows, QObject *receiver, const std::function<void()> &askAgain)
{
    bool free = true;
    for (const Dataset *list : rows) {
        if (!list || !list->isActive())
            continue;
        // A cell closed without a change leaves the rows as they were: the change is weighed
        // again then, as it would not come again by itself.
        if (CellOpenOver(list))
            AfterCellsClose(list, receiver, askAgain);
        free = free && MayReadAgain(list);
    }
    return free;
}

} // namespace Data
