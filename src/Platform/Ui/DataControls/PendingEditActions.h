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
    PendingEditActions(QWidget *screen, QList<QAction *> actions, Sources sources);

    // Whether the screen holds something to save or cancel now.
    bool pending() const;
    // Sets the actions' state from what the screen holds now.
    void refresh();

    // The data sources of the lists and inspectors below the screen.
    static QList<Data::DataSource *> viewSourcesWithin(const QWidget *screen);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The rows of the sources now, and whether the rows are among them.
    QList<Data::Dataset *> watchedRows() const;
    bool watches(const Data::Dataset *rows) const;
    void setEnabled(bool on);
    void refreshLater();
    void follow(Data::DataSource *source);
    QPointer<QWidget> m_screen;
    QList<QPointer<QAction>> m_actions;
    Sources m_sources;
    QList<QPointer<Data::DataSource>> m_followed;
    bool m_refreshQueued = false;
};

} // namespace Ui
