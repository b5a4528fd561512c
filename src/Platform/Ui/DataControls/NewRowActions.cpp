#include "Platform/Ui/DataControls/NewRowActions.h"

#include <QAction>
#include <QWidget>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ui/DataControls/SourceFollower.h"

namespace Ui {

bool TakesNewRows(const Data::Dataset *rows)
{
    return rows && rows->canModify() && rows->updateOptions().enableInsert;
}

NewRowActions::NewRowActions(QWidget *screen, QList<QAction *> actions, Target target)
    : QObject(screen), m_noNewRowReason(tr("This list is only read here: no row can be added to it"))
{
    for (QAction *action : actions) {
        m_actions.append(action);
        m_hints.append(action ? action->toolTip() : QString());
    }
    // The rows New works on follow the focus among the screen's lists; opening, closing and rows
    // given later all come through their state.
    m_follower = new SourceFollower(
        this, screen, [target = std::move(target)] { return target ? QList<Data::DataSource *>{target()} : QList<Data::DataSource *>{}; },
        [this] { refresh(); }, SourceFollower::StateChange::Later);
    refresh();
}

void NewRowActions::refresh()
{
    if (!m_follower->screen())
        return;
    const QList<Data::DataSource *> sources = m_follower->sources();
    const Data::DataSource *source = sources.value(0);
    const Data::Dataset *rows = source ? source->dataSet() : nullptr;
    // Rows not open yet take their first row once open: New is greyed only where the rows say no.
    const bool live = !rows || !rows->isActive() || TakesNewRows(rows);
    for (int i = 0; i < m_actions.size(); ++i) {
        QAction *action = m_actions[i];
        if (!action)
            continue;
        action->setEnabled(live);
        action->setToolTip(live ? m_hints[i] : m_noNewRowReason);
    }
}

void NewRowActions::setNoNewRowReason(const QString &reason)
{
    m_noNewRowReason = reason;
    refresh();
}

} // namespace Ui
