#include "Platform/Ui/DataControls/PendingEditActions.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ui/DataControls/CellTyping.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"

namespace Ui {

PendingEditActions::PendingEditActions(QWidget *screen, QList<QAction *> actions, Sources sources)
    : QObject(screen), m_screen(screen), m_sources(std::move(sources))
{
    for (QAction *action : actions)
        m_actions.append(action);
    screen->installEventFilter(this);
    // A key written into a cell of the screen's rows is something to save from that key on,
    // before the cell has taken it: a Save pressed at once finds it enabled. Every key is
    // weighed again once taken (Escape drops what the cell held).
    if (CellTyping *typing = CellTyping::instance()) {
        connect(typing, &CellTyping::keyWritten, this, [this](const Data::Dataset *rows) {
            if (watches(rows))
                setEnabled(true);
        });
        connect(typing, &CellTyping::keyTaken, this, [this](const Data::Dataset *rows) {
            if (watches(rows))
                refresh();
        });
    }
    // A screen binds its lists' data as they are built: the sources are asked again as the focus
    // moves among them.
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

QList<Data::Dataset *> PendingEditActions::watchedRows() const
{
    QList<Data::Dataset *> rows;
    if (!m_screen || !m_sources)
        return rows;
    for (const Data::DataSource *source : m_sources())
        if (Data::Dataset *dataset = source ? source->dataSet() : nullptr)
            rows.append(dataset);
    return rows;
}

bool PendingEditActions::watches(const Data::Dataset *rows) const
{
    return rows && watchedRows().contains(rows);
}

bool PendingEditActions::pending() const
{
    const QList<Data::Dataset *> rows = watchedRows();
    return std::any_of(rows.cbegin(), rows.cend(), [](const Data::Dataset *dataset) {
        return dataset->isEditing() || CellTyping::typedOver(dataset);
    });
}

void PendingEditActions::setEnabled(bool on)
{
    for (const QPointer<QAction> &action : std::as_const(m_actions))
        if (action)
            action->setEnabled(on);
}

void PendingEditActions::refresh()
{
    m_refreshQueued = false;
    if (!m_screen)
        return;
    if (m_sources)
        for (Data::DataSource *source : m_sources())
            follow(source);
    setEnabled(pending());
}

void PendingEditActions::follow(Data::DataSource *source)
{
    if (!source || m_followed.contains(source))
        return;
    m_followed.removeAll(nullptr);
    m_followed.append(source);
    // The state of the rows, and of rows the source is given later, comes through one signal.
    connect(source, &Data::DataSource::stateChange, this, [this] { refresh(); });
    connect(source, &QObject::destroyed, this, [this] { refreshLater(); });
}

void PendingEditActions::refreshLater()
{
    if (m_refreshQueued)
        return;
    m_refreshQueued = true;
    QTimer::singleShot(0, this, [this] { refresh(); });
}

bool PendingEditActions::eventFilter(QObject *watched, QEvent *event)
{
    // The screen shown again may have had its data bound meanwhile.
    if (watched == m_screen && event->type() == QEvent::Show)
        refreshLater();
    return QObject::eventFilter(watched, event);
}

} // namespace Ui
