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

private:
    void refreshLater();
    void follow(Data::DataSource *source);
    QPointer<QWidget> m_screen;
    QList<QPointer<QAction>> m_actions;
    QList<QString> m_hints;
    Target m_target;
    QList<QPointer<Data::DataSource>> m_followed;
    bool m_refreshQueued = false;
};

} // namespace Ui
