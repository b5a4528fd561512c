#pragma once

#include <QAction>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "Platform/Ui/Core/ImageList.h"

class QMenu;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

// The collapsible navigation bar at the side of a window, in the manner of a hamburger menu:
// groups with headers, of which the active one shows its links, and items that may be linked in
// several groups. An item bound to an action shows that action's caption, hint, image, enabled
// and visible states and runs it when clicked; unbound, it keeps what it showed last.
namespace Ui {

class NavBar;

// What items and groups share: caption, hint, image and visibility.
class NavBarElement : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
public:
    NavBarElement(NavBar *bar, const QString &name);

    NavBar *bar() const { return m_bar; }
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    QString hint() const { return m_hint; }
    void setHint(const QString &hint);
    int imageIndex() const { return m_imageIndex; }
    virtual void setImageIndex(int index);
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);

signals:
    void changed();

protected:
    NavBar *m_bar;
    QString m_caption;
    QString m_hint;
    int m_imageIndex = -1;
    bool m_visible = true;
};

class NavBarItem : public NavBarElement {
    Q_OBJECT
public:
    NavBarItem(NavBar *bar, const QString &name);

    void setImageIndex(int index) override;
    QIcon icon() const { return m_icon; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    QAction *action() const { return m_action; }
    // Binds the item to the action; none unbinds it.
    void setAction(QAction *action);

    // As if the user clicked it.
    void click();

signals:
    void clicked(Ui::NavBarItem *item);

private:
    void takeFromAction();

    QIcon m_icon;
    bool m_enabled = true;
    QPointer<QAction> m_action;
    QMetaObject::Connection m_actionChanged;
};

class NavBarGroup : public NavBarElement {
    Q_OBJECT
public:
    NavBarGroup(NavBar *bar, const QString &name);

    const QList<NavBarItem *> &links() const { return m_links; }
    void addLink(NavBarItem *item);

private:
    QList<NavBarItem *> m_links;
};

class NavBar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool collapsed READ isCollapsed WRITE setCollapsed)
    Q_PROPERTY(int expandedWidth READ expandedWidth WRITE setExpandedWidth)
public:
    explicit NavBar(QWidget *parent = nullptr);

    void setImageList(ImageList *images) { m_images = images; }
    ImageList *imageList() const { return m_images; }

    NavBarGroup *addGroup(const QString &name, const QString &caption, int imageIndex = -1);
    NavBarItem *addItem(const QString &name, const QString &caption, int imageIndex = -1);
    const QList<NavBarGroup *> &groups() const { return m_groups; }
    const QList<NavBarItem *> &items() const { return m_items; }
    NavBarItem *findItem(const QString &name) const;

    NavBarGroup *activeGroup() const { return m_activeGroup; }
    void setActiveGroup(NavBarGroup *group);

    // The item of what the window shows: its links stand checked, every other link not, in
    // whichever group is open (opening a group to look at its links chooses none of them).
    NavBarItem *currentItem() const { return m_currentItem; }
    void setCurrentItem(NavBarItem *item);

    // An item kept at the foot of the bar, below the groups, in the same place whichever group
    // shows and however many links it has (Exit); it is in no group.
    void pinItem(NavBarItem *item);

    bool isCollapsed() const { return m_collapsed; }
    void setCollapsed(bool collapsed);
    int collapsedWidth() const { return m_collapsedWidth; }
    void setCollapsedWidth(int width);
    int expandedWidth() const { return m_expandedWidth; }
    void setExpandedWidth(int width);
    // The most the expanded bar takes where its window is short of room (0: no bound): it then
    // narrows from the width set, never below its longest name beside its icon.
    void setExpandedWidthBound(int most);

    // Font of the item links.
    void setItemFont(const QFont &font);

    // Decides the hint shown for an item's link; it gets the item's own hint to change.
    std::function<void(NavBarItem *, QString &)> onGetLinkHint;

    void refresh();

signals:
    void collapsedChanged(bool collapsed);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct GroupView {
        NavBarGroup *group;
        QToolButton *header;
        QWidget *links;
        QList<QPair<NavBarItem *, QToolButton *>> buttons;
        // Below the links that fit the bar's height, the drop-down of the others.
        QToolButton *more = nullptr;
        QMenu *moreMenu = nullptr;
    };
    QToolButton *makeButton(QWidget *parent);
    void applyWidth();
    // The open group's links that the bar's height holds stand in it; the rest, in their
    // order, in the drop-down at its foot, with their words and pictures: the bar never
    // scrolls a link away, nor widens over the screen it serves.
    void arrangeLinks();
    static int heightOf(const QToolButton *button);
    // The smaller type of the names under the icons of the collapsed bar.
    QFont collapsedFont(const QFont &normal) const;
    // The width a name under an icon has: the set collapsed width, or the widest word of any
    // caption where one is wider (a word is never cut; the others wrap onto further lines).
    int collapsedTextRoom() const;
    // The width the longest name beside its icon needs in the expanded bar, with its button's
    // margins.
    int expandedNameRoom() const;
    void showOnButton(QToolButton *button, const QFont &normal, const QString &caption, const QIcon &icon, Qt::ToolButtonStyle style);

    // The list may go before the bar as a window is taken down; a gone list gives no icons.
    QPointer<ImageList> m_images;
    QList<NavBarGroup *> m_groups;
    QList<NavBarItem *> m_items;
    QList<GroupView> m_views;
    NavBarGroup *m_activeGroup = nullptr;
    QPointer<NavBarItem> m_currentItem;
    bool m_collapsed = false;
    int m_collapsedWidth = 54;
    int m_expandedWidth = 180;
    int m_expandedWidthBound = 0;
    int m_collapsedTextRoom = 46;
    int m_expandedNameRoom = 0;
    QFont m_itemFont;
    bool m_hasItemFont = false;
    QToolButton *m_toggle = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_groupsLayout = nullptr;
    QList<QPair<NavBarItem *, QToolButton *>> m_pinned;
};

} // namespace Ui
