#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QAction;
class QWidget;

namespace Data {
class DataSource;
class Dataset;
}

namespace Ui {

class SourceFollower;

// Whether the rows take a new one: open, writable and open to inserts. A New over rows that take
// none would only end in the rows' refusal.
bool TakesNewRows(const Data::Dataset *rows);

// Keeps a screen's New (its bar's item, its key) live exactly where the rows it would start a row
// in take new rows; greyed, its tool tip says why. The rows are asked for each time: a screen
// with lists of its own starts the row in the list that holds the focus.
class NewRowActions : public QObject {
    Q_OBJECT
public:
    using Target = std::function<Data::DataSource *()>;
    NewRowActions(QWidget *screen, QList<QAction *> actions, Target target);

    // Sets the actions' state from the rows New would work on now.
    void refresh();
    // What a greyed New says, in the words of the screen: what adds its rows instead.
    void setNoNewRowReason(const QString &reason);

private:
    QList<QPointer<QAction>> m_actions;
    QList<QString> m_hints;
    QString m_noNewRowReason;
    SourceFollower *m_follower;
};

} // namespace Ui
