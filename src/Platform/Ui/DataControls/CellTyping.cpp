#include "Platform/Ui/DataControls/CellTyping.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/OpenCells.h"

namespace Ui {

namespace {

// A key that changes the text of the box it reaches (not a move, not Escape, Tab or Enter).
bool writes(const QKeyEvent *key)
{
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete)
        return true;
    return !key->text().isEmpty() && key->text().at(0).isPrint();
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

bool CellTyping::eventFilter(QObject *watched, QEvent *event)
{
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod;
    if (!key || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    const Data::Dataset *under = Data::RowsUnderCellHolding(watched);
    if (!under)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::InputMethod || writes(static_cast<QKeyEvent *>(event)))
        emit keyWritten(under);
    const QPointer<const Data::Dataset> rows(under);
    QTimer::singleShot(0, this, [this, rows] {
        if (rows)
            emit keyTaken(rows);
    });
    return QObject::eventFilter(watched, event);
}

} // namespace Ui
