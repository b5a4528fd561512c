/*
 * Enables a screen's actions while its rows hold something to save and greys them otherwise. The
 * follower calls refresh() when its sources change state, and CellTyping's signals cover typing
 * inside a cell, which a dataset's state may not show yet. Both routes read the follower's current
 * sources anew, so no list of datasets is stored here that could go stale.
 */
#include "Platform/Ui/DataControls/PendingEditActions.h"

#include <QAction>
#include <QWidget>
#include <algorithm>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ui/DataControls/CellTyping.h"
#include "Platform/Ui/DataControls/SourceFollower.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"

namespace Ui {

PendingEditActions::PendingEditActions(QWidget *screen, QList<QAction *> actions, Sources sources, std::function<bool()> keptToSave)
    : QObject(screen),
      m_follower(new SourceFollower(this, screen, std::move(sources), [this] { refresh(); }, SourceFollower::StateChange::AtOnce)),
      m_keptToSave(std::move(keptToSave))
{
    for (QAction *action : actions)
        m_actions.append(action);
    // A key written into a cell of the screen's rows is something to save from that key on,
    // before the cell has taken it: a Save pressed at once finds it enabled. Every key is
    // weighed again once taken (Escape drops what the cell held).
    if (CellTyping *typing = CellTyping::instance()) {
        connect(typing, &CellTyping::keyWritten, this, [this](const Data::Dataset *rows) {
            // Turned on directly, not through refresh(): pending() could still answer no before
            // the cell has taken the key. CellTyping is one shared instance, so rows of other
            // screens are filtered out first.
            if (watches(rows))
                setEnabled(true);
        });
        connect(typing, &CellTyping::keyTaken, this, [this](const Data::Dataset *rows) {
            if (watches(rows))
                refresh();
        });
    }
    refresh();
}

// Searches nested children at any depth. Two views on one source list it twice, which does not
// matter to the contains and any-of tests made on the rows.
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
    // Sources that are null or have no dataset yet are dropped, so callers may use each entry
    // unchecked.
    for (const Data::DataSource *source : m_follower->sources())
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
    // The screen's own answer comes first and is enough alone, even when no row is in edit state.
    if (m_keptToSave && m_keptToSave())
        return true;
    const QList<Data::Dataset *> rows = watchedRows();
    // One dataset is enough: with two lists, the first merely browsed and the second with a cell
    // typed over, the actions are live.
    return std::any_of(rows.cbegin(), rows.cend(), [](const Data::Dataset *dataset) {
        return dataset->isEditing() || CellTyping::typedOver(dataset);
    });
}

void PendingEditActions::setEnabled(bool on)
{
    // An action may be deleted before this object; its QPointer then reads null and is skipped.
    for (const QPointer<QAction> &action : std::as_const(m_actions))
        if (action)
            action->setEnabled(on);
}

void PendingEditActions::refresh()
{
    // Without a screen the actions keep their last state, and neither the sources nor m_keptToSave
    // are asked.
    if (!m_follower->screen())
        return;
    setEnabled(pending());
}

} // namespace Ui
