#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QAction;
class QWidget;

namespace Data {
class DataSource;
class Dataset;
}

namespace Ui {

class SourceFollower;

// Keeps a screen's Save, Cancel and Undo enabled exactly while they have something to work on:
// a row of the screen's data being edited or inserted, or a cell over those rows typed into and
// not yet handed to its row. The state follows every change of the rows' state (an edit begun, a
// post, a cancel, a refused post that leaves the row in edit, a move to another row) and every
// key typed into their cells. The data sources are asked for each time:
// a screen binds its inspector or its lists' data after it is built.
class PendingEditActions : public QObject {
    Q_OBJECT
public:
    using Sources = std::function<QList<Data::DataSource *>()>;
    // `keptToSave`, where given, says whether the screen holds changes its store refused and keeps
    // to be saved again (posted rows not yet written): those are something to save too. Such a
    // screen calls refresh() once its store has written or refused them.
    PendingEditActions(QWidget *screen, QList<QAction *> actions, Sources sources, std::function<bool()> keptToSave = {});

    // Whether the screen holds something to save or cancel now.
    bool pending() const;
    // Sets the actions' state from what the screen holds now.
    void refresh();

    // The data sources of the lists and inspectors below the screen.
    static QList<Data::DataSource *> viewSourcesWithin(const QWidget *screen);

private:
    // The rows of the sources now, and whether the rows are among them.
    QList<Data::Dataset *> watchedRows() const;
    bool watches(const Data::Dataset *rows) const;
    void setEnabled(bool on);
    QList<QPointer<QAction>> m_actions;
    SourceFollower *m_follower;
    std::function<bool()> m_keptToSave;
};

} // namespace Ui
