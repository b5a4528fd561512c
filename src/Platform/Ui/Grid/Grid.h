#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QStackedLayout;

namespace Ui {

class ImageList;

// A grid control: root levels, each showing one view (a table view, a card view or a layout
// view), of which one is shown at a time.
class Grid : public QWidget {
    Q_OBJECT
public:
    explicit Grid(QWidget *parent = nullptr);

    // Adds a root level that shows the view (which the grid takes as a child).
    int addLevel(const QString &name, QWidget *view);
    int levelCount() const { return int(m_levels.size()); }
    QWidget *levelView(int level) const;
    QString levelName(int level) const;
    void setLevelVisible(int level, bool visible);
    // The view of the level shown (the first visible level).
    QWidget *activeView() const;
    int activeLevel() const;

    ImageList *images = nullptr;
    bool borderNone = false;

private:
    struct Level {
        QString name;
        QWidget *view;
        bool visible;
    };
    void showActive();
    QList<Level> m_levels;
    QStackedLayout *m_stack;
};

} // namespace Ui
