#include "Platform/Ui/DataControls/PendingEditActions.h"

#include <QAction>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ui/DataControls/CellTyping.h"
#include "Platform/Ui/DataControls/SourceFollower.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"

namespace Ui {

PendingEditActions::PendingEditActions(QWidget *screen, QList<QAction *> actions, Sources sources, Unwritten unwritten)
    : QObject(screen),
      m_follower(new SourceFollower(this, screen, std::move(sources), [this] { followStateChange(); }, SourceFollower::StateChange::AtOnce)),
      m_unwritten(unwritten)
{
    for (QAction *action : actions) {
        m_actions.append(action);
        // The store writes when the action has run, after the rows' last change of state.
        if (m_unwritten == Unwritten::ToSave)
            connect(action, &QAction::triggered, this, &PendingEditActions::refresh);
    }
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
    const QList<Data::Dataset *> rows = watchedRows();
    const bool unwrittenToSave = m_unwritten == Unwritten::ToSave;
    return std::any_of(rows.cbegin(), rows.cend(), [unwrittenToSave](const Data::Dataset *dataset) {
        return dataset->isEditing() || CellTyping::typedOver(dataset) || (unwrittenToSave && dataset->updatesPending());
    });
}

void PendingEditActions::setEnabled(bool on)
{
    for (const QPointer<QAction> &action : std::as_const(m_actions))
        if (action)
            action->setEnabled(on);
}

void PendingEditActions::followStateChange()
{
    refresh();
    // A post's change of state comes before the store writes the posted row (or refuses it):
    // what is left unwritten is known once the post's work is done.
    if (m_unwritten == Unwritten::ToSave)
        QTimer::singleShot(0, this, &PendingEditActions::refresh);
}

void PendingEditActions::refresh()
{
    if (!m_follower->screen())
        return;
    setEnabled(pending());
}

} // namespace Ui
