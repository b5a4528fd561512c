#include "Platform/Ui/DataControls/NewRowActions.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"

namespace Ui {

bool TakesNewRows(const Data::Dataset *rows)
{
    return rows && rows->canModify() && rows->updateOptions().enableInsert;
}

NewRowActions::NewRowActions(QWidget *screen, QList<QAction *> actions, Target target)
    : QObject(screen), m_screen(screen), m_target(std::move(target))
{
    for (QAction *action : actions) {
        m_actions.append(action);
        m_hints.append(action ? action->toolTip() : QString());
    }
    // The rows New works on follow the focus among the screen's lists.
    connect(qApp, &QApplication::focusChanged, this, [this] { refreshLater(); });
    refresh();
}

void NewRowActions::refresh()
{
    m_refreshQueued = false;
    if (!m_screen || !m_target)
        return;
    Data::DataSource *source = m_target();
    follow(source);
    const Data::Dataset *rows = source ? source->dataSet() : nullptr;
    // Rows not open yet take their first row once open: New is greyed only where the rows say no.
    const bool live = !rows || !rows->isActive() || TakesNewRows(rows);
    for (int i = 0; i < m_actions.size(); ++i) {
        QAction *action = m_actions[i];
        if (!action)
            continue;
        action->setEnabled(live);
        action->setToolTip(live ? m_hints[i] : tr("These rows are not typed in here: no new row can be added"));
    }
}

void NewRowActions::follow(Data::DataSource *source)
{
    if (!source || m_followed.contains(source))
        return;
    m_followed.removeAll(nullptr);
    m_followed.append(source);
    // Opening, closing and rows given later all come through the state.
    connect(source, &Data::DataSource::stateChange, this, [this] { refreshLater(); });
    connect(source, &QObject::destroyed, this, [this] { refreshLater(); });
}

void NewRowActions::refreshLater()
{
    if (m_refreshQueued)
        return;
    m_refreshQueued = true;
    QTimer::singleShot(0, this, [this] { refresh(); });
}

} // namespace Ui
