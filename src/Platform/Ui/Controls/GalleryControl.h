#pragma once

#include <QIcon>
#include <QList>
#include <QWidget>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QVBoxLayout;

// A gallery of icon items in captioned groups, one item checked at a time across all groups.
// Clicking an item checks it and reports it.
namespace Ui {

class GalleryControl : public QWidget {
    Q_OBJECT
public:
    explicit GalleryControl(QWidget *parent = nullptr);

    void setIconSize(const QSize &size);
    // Appends a group; its index is its place among the groups.
    int addGroup(const QString &caption);
    int groupCount() const { return m_groups.size(); }
    void addItem(int group, const QString &caption, const QIcon &icon);

    // The caption of the checked item; empty when none is checked.
    QString checkedItem() const;
    void setCheckedItem(const QString &caption);
    // As if the user clicked the item of that caption.
    void clickItem(const QString &caption);

    bool isTransparent() const { return m_transparent; }
    void setTransparent(bool transparent);

signals:
    void itemClicked(const QString &caption);

private:
    struct Group {
        QLabel *header;
        QListWidget *list;
    };
    void fitHeight(QListWidget *list);
    void checkOnly(QListWidgetItem *item);

    QVBoxLayout *m_layout;
    QList<Group> m_groups;
    QSize m_iconSize{48, 48};
    bool m_transparent = true;
};

} // namespace Ui
