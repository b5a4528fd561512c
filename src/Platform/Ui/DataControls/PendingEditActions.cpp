#include "Platform/Ui/DataControls/PendingEditActions.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ui/Core/TypedValueHandOver.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"

namespace Ui {

PendingEditActions::PendingEditActions(QWidget *screen, QList<QAction *> actions, Sources sources)
    : QObject(screen), m_screen(screen), m_sources(std::move(sources))
{
    for (QAction *action : actions)
        m_actions.append(action);
    // Keys reach the cell's own box, below the screen: the application hears them all and the
    // ones typed below this screen are weighed once the box has taken them.
    qApp->installEventFilter(this);
    // A cell closes as the focus leaves it, handing its text over or dropping it.
    connect(qApp, &QApplication::focusChanged, this, [this] { refreshLater(); });
    refresh();
}

QList<Data::DataSource *> PendingEditActions::viewSourcesWithin(const QWidget *screen)
{
    QList<Data::DataSource *> sources;
    if (!screen)
        return sources;
    for (const GridTableView *view : screen->findChildren<GridTableView *>())
        if (view->dataSource())
            sources.append(view->dataSource());
    for (const VerticalGrid *grid : screen->findChildren<VerticalGrid *>())
        if (grid->dataSource())
            sources.append(grid->dataSource());
    return sources;
}

bool PendingEditActions::pending() const
{
    if (!m_screen)
        return false;
    const QList<Data::DataSource *> sources = m_sources ? m_sources() : QList<Data::DataSource *>();
    const bool editing = std::any_of(sources.cbegin(), sources.cend(), [](const Data::DataSource *source) {
        const Data::Dataset *rows = source ? source->dataSet() : nullptr;
        return rows && rows->isEditing();
    });
    return editing || TypedCellOpenWithin(m_screen);
}

void PendingEditActions::refresh()
{
    m_refreshQueued = false;
    if (!m_screen)
        return;
    if (m_sources)
        for (Data::DataSource *source : m_sources())
            follow(source);
    const bool on = pending();
    for (const QPointer<QAction> &action : std::as_const(m_actions))
        if (action)
            action->setEnabled(on);
}

void PendingEditActions::follow(Data::DataSource *source)
{
    if (!source || m_followed.contains(source))
        return;
    m_followed.removeAll(nullptr);
    m_followed.append(source);
    connect(source, &Data::DataSource::stateChange, this, [this] { refresh(); });
    // A dataset set on the source later has its state told through the same signal.
    connect(source, &QObject::destroyed, this, [this] { refreshLater(); });
}

void PendingEditActions::refreshLater()
{
    if (m_refreshQueued)
        return;
    m_refreshQueued = true;
    QTimer::singleShot(0, this, [this] { refresh(); });
}

namespace {

// A key that writes into the box it reaches (not a move, not Escape or Enter).
bool writes(const QKeyEvent *key)
{
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete)
        return true;
    return !key->text().isEmpty() && key->text().at(0).isPrint();
}

// The box sits in a cell of a list or an inspector: in the view's viewport, not the view itself.
bool inCell(const QWidget *box)
{
    for (const QWidget *up = box; up; up = up->parentWidget())
        if (const auto *view = qobject_cast<const QAbstractItemView *>(up))
            return view->viewport()->isAncestorOf(box);
    return false;
}

} // namespace

bool PendingEditActions::eventFilter(QObject *watched, QEvent *event)
{
    // The screen shown again may have had its data bound meanwhile.
    if (watched == m_screen && event->type() == QEvent::Show)
        refreshLater();
    const bool typed = event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod;
    if (!typed || !m_screen || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto *box = static_cast<QWidget *>(watched);
    if (!m_screen->isAncestorOf(box))
        return QObject::eventFilter(watched, event);
    // A key written into a cell is something to save from that key on, before the box has taken
    // it: a Save pressed at once finds it enabled. Every key is weighed again once taken (Escape
    // drops what the cell held).
    if (inCell(box) && (event->type() == QEvent::InputMethod || writes(static_cast<QKeyEvent *>(event))))
        for (const QPointer<QAction> &action : std::as_const(m_actions))
            if (action)
                action->setEnabled(true);
    refreshLater();
    return QObject::eventFilter(watched, event);
}

} // namespace Ui
