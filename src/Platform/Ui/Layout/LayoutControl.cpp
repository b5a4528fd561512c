/*
 * Keeps a screen's controls in a tree of groups and items that the user can rearrange, save and
 * restore. Setters of the tree store their value and report to LayoutControl::itemChanged(), which
 * gathers many changes into one queued rebuild. The customization form edits through the control's
 * own methods, such as moveItem() and setItemVisible(), which first put the whole layout on the
 * undo stack as INI text. undo() and the file methods bring such text back through loadLayout(),
 * which matches sections to items by object name. The control owns the tree, and each item owns
 * the widget it holds.
 */
#include "Platform/Ui/Layout/LayoutControl.h"

#include <QApplication>
#include <QScopedValueRollback>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QDropEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "Platform/Sys/Program/VdError.h"
#include "Platform/Sys/Files/IniFile.h"
#include "Platform/Ui/Layout/LayoutItemWords.h"
#include "Platform/Ui/Layout/LayoutSplitterPanes.h"
#include "Platform/Ui/Layout/WholeRowsInView.h"
#include "Platform/Ui/Controls/Markup.h"
#include "Platform/Ui/Controls/ScrollPage.h"

namespace Ui {
namespace {

// Stands for the root group in saved layouts. The root is not among absoluteItems(), so findItem()
// does not return it and loadLayout() tests for this name first.
const QString rootSection = QStringLiteral("Root");

QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// Text that is neither word gives the default; loadLayout() passes an item's present state there,
// so an unreadable entry changes nothing.
bool textBool(const QString &text, bool defaultValue)
{
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    return defaultValue;
}

// Depth first, a group before what it holds: a root with group A (b, c) and item d gives A, b, c,
// d. The group passed in is not added.
void collect(const LayoutGroup *group, QList<LayoutItemBase *> &into)
{
    for (LayoutItemBase *item : group->items()) {
        into.append(item);
        if (item->isGroup())
            collect(static_cast<LayoutGroup *>(item), into);
    }
}

// Climbs from the group to the root and is also true when the item is that very group. moveItem()
// and loadLayout() ask it so that no group ends up within itself, where walks over the tree would
// not end.
bool isInside(const LayoutItemBase *item, const LayoutGroup *group)
{
    for (const LayoutItemBase *g = group; g; g = g->parentGroup()) {
        if (g == item)
            return true;
    }
    return false;
}

} // namespace

// The customisation form: the items as a tree that the user rearranges by dragging, with a check
// box for the visibility of each item and captions edited in place.
class LayoutCustomizationForm : public QDialog {
public:
    explicit LayoutCustomizationForm(LayoutControl *control);
    void reload();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    class Tree : public QTreeWidget {
    public:
        explicit Tree(LayoutCustomizationForm *form) : m_form(form) {}

    protected:
        void dropEvent(QDropEvent *event) override
        {
            // The base class must move the node first, since applyTree() reads the new order from
            // the tree.
            QTreeWidget::dropEvent(event);
            m_form->applyTree();
        }

    private:
        LayoutCustomizationForm *m_form;
    };

    static QString shownCaption(const LayoutItemBase *item);
    void addNodes(QTreeWidgetItem *parent, const LayoutGroup *group);
    void applyTree();
    void nodeChanged(QTreeWidgetItem *node);
    LayoutItemBase *itemOf(const QTreeWidgetItem *node) const;
    LayoutGroup *selectedGroup() const;

    LayoutControl *m_control;
    Tree *m_tree;
    // Set while reload() fills the tree, whose itemChanged signals would otherwise be taken for
    // edits by the user.
    bool m_loading = false;
};

LayoutCustomizationForm::LayoutCustomizationForm(LayoutControl *control)
    : QDialog(control->window(), Qt::Tool), m_control(control)
{
    setObjectName(QStringLiteral("LayoutCustomizationForm"));
    setWindowTitle(tr("Customize Layout"));
    auto *layout = new QVBoxLayout(this);
    m_tree = new Tree(this);
    m_tree->setHeaderHidden(true);
    m_tree->setDragDropMode(QAbstractItemView::InternalMove);
    m_tree->setDefaultDropAction(Qt::MoveAction);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    connect(m_tree, &QTreeWidget::itemChanged, this, &LayoutCustomizationForm::nodeChanged);
    layout->addWidget(m_tree, 1);

    auto *buttons = new QHBoxLayout;
    auto *addGroup = new QPushButton(tr("Add Group"));
    auto *removeGroup = new QPushButton(tr("Remove Group"));
    auto *direction = new QPushButton(tr("Horizontal / Vertical"));
    auto *close = new QPushButton(tr("Close"));
    connect(addGroup, &QPushButton::clicked, this, [this] {
        // The new group goes to the end of the selected group, or of the root when an item or
        // nothing is selected.
        LayoutGroup *parent = selectedGroup() ? selectedGroup() : m_control->root();
        m_control->createGroup(parent, parent->count());
        reload();
    });
    connect(removeGroup, &QPushButton::clicked, this, [this] {
        if (LayoutGroup *group = selectedGroup()) {
            m_control->removeGroup(group);
            reload();
        }
    });
    // No reload here: the tree does not show a group's direction, and its selection stays for
    // another click.
    connect(direction, &QPushButton::clicked, this, [this] {
        if (LayoutGroup *group = selectedGroup()) {
            m_control->setGroupDirection(group, group->direction() == LayoutGroup::Direction::Vertical
                                                    ? LayoutGroup::Direction::Horizontal
                                                    : LayoutGroup::Direction::Vertical);
        }
    });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    for (QPushButton *button : {addGroup, removeGroup, direction})
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(360, 420);
    reload();
}

// The form names an item by the text its caption shows, or by the words of what it holds when it
// has none; never by its name.
QString LayoutCustomizationForm::shownCaption(const LayoutItemBase *item)
{
    return LayoutItemWords(item);
}

// Makes the nodes anew from the layout, which also drops the current selection. It must follow
// whatever adds, moves or frees items, since the nodes keep plain pointers to them.
void LayoutCustomizationForm::reload()
{
    m_loading = true;
    m_tree->clear();
    addNodes(m_tree->invisibleRootItem(), m_control->root());
    m_tree->expandAll();
    m_loading = false;
}

void LayoutCustomizationForm::addNodes(QTreeWidgetItem *parent, const LayoutGroup *group)
{
    for (LayoutItemBase *item : group->items()) {
        auto *node = new QTreeWidgetItem(parent);
        node->setText(0, shownCaption(item));
        node->setData(0, Qt::UserRole, QVariant::fromValue<QObject *>(item));
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled |
                              Qt::ItemIsUserCheckable | Qt::ItemIsEditable;
        // Only groups take drops, so an item cannot be dropped into one that holds no others.
        if (item->isGroup())
            flags |= Qt::ItemIsDropEnabled;
        node->setFlags(flags);
        node->setCheckState(0, item->isVisible() ? Qt::Checked : Qt::Unchecked);
        if (item->isGroup())
            addNodes(node, static_cast<LayoutGroup *>(item));
    }
}

LayoutItemBase *LayoutCustomizationForm::itemOf(const QTreeWidgetItem *node) const
{
    return node ? qobject_cast<LayoutItemBase *>(node->data(0, Qt::UserRole).value<QObject *>()) : nullptr;
}

LayoutGroup *LayoutCustomizationForm::selectedGroup() const
{
    LayoutItemBase *item = itemOf(m_tree->currentItem());
    return item && item->isGroup() ? static_cast<LayoutGroup *>(item) : nullptr;
}

// The signal does not tell whether the box or the text changed, so both are compared with the
// item, and what is equal is left alone and records no undo step.
void LayoutCustomizationForm::nodeChanged(QTreeWidgetItem *node)
{
    if (m_loading)
        return;
    LayoutItemBase *item = itemOf(node);
    if (!item)
        return;
    const bool visible = node->checkState(0) == Qt::Checked;
    if (visible != item->isVisible())
        m_control->setItemVisible(item, visible);
    // Compared with the shown text, not with caption(): an item without a caption shows the words
    // of what it holds, and ticking its box must not store those as its caption.
    if (node->text(0) != shownCaption(item))
        m_control->setItemCaption(item, node->text(0));
}

void LayoutCustomizationForm::applyTree()
{
    // The dropped node has moved in the tree; find every item whose place differs and move it.
    std::function<void(QTreeWidgetItem *, LayoutGroup *)> apply = [&](QTreeWidgetItem *parent, LayoutGroup *group) {
        for (int i = 0; i < parent->childCount(); ++i) {
            QTreeWidgetItem *node = parent->child(i);
            LayoutItemBase *item = itemOf(node);
            if (!item)
                continue;
            // Going down in order, the places before i are already right when i is looked at. With
            // A, B, C and C dragged to the front, only C moves. With A dragged to the end, B and
            // then C move up, which makes two moves and two undo steps.
            if (item->parentGroup() != group || item->index() != i)
                m_control->moveItem(item, group, i);
            if (item->isGroup())
                apply(node, static_cast<LayoutGroup *>(item));
        }
    };
    apply(m_tree->invisibleRootItem(), m_control->root());
    reload();
}

void LayoutCustomizationForm::closeEvent(QCloseEvent *event)
{
    QDialog::closeEvent(event);
    // Ends customization along with the window. setCustomization() clears its flag before it hides
    // the form, so the two do not call each other in circles.
    if (m_control->isCustomization())
        m_control->setCustomization(false);
}

// ---------------------------------------------------------------------------------------------

LayoutItemBase::LayoutItemBase(LayoutControl *control, const QString &name) : QObject(control), m_control(control)
{
    // The name is the item's key: findItem(), the sections of a saved layout and the search for
    // built widgets go by it. It must be unique in the control, even apart from upper and lower
    // case.
    setObjectName(name);
}

// The place among the parent's items, or -1 for an item in no group, such as the root.
int LayoutItemBase::index() const
{
    return m_parent ? int(m_parent->items().indexOf(const_cast<LayoutItemBase *>(this))) : -1;
}

void LayoutItemBase::setCaption(const QString &caption)
{
    if (m_caption == caption)
        return;
    m_caption = caption;
    // A caption beside a group's expand button takes its new text in place: a screen that
    // titles the group after what it shows changes it often, and a rebuild would move the focus.
    if (isGroup() && !caption.isEmpty() && m_captionLabel) {
        m_captionLabel->setText(MarkupToHtml(caption));
        return;
    }
    // So does the caption of an item that shows one already (a label item whose text follows
    // what the screen shows).
    if (!isGroup() && m_captionVisible && m_captionLabel) {
        m_captionLabel->setText(caption);
        return;
    }
    // What is left needs a rebuild: a group whose caption becomes empty, or an item that has no
    // caption label to write to.
    m_control->itemChanged();
}

void LayoutItemBase::setCaptionVisible(bool visible)
{
    m_captionVisible = visible;
    m_control->itemChanged();
}

void LayoutItemBase::setVisible(bool visible)
{
    // Showing what is shown rebuilds nothing (a rebuild moves the controls, and the one being
    // typed into would lose its focus).
    if (m_visible == visible)
        return;
    m_visible = visible;
    m_control->itemChanged();
}

void LayoutItemBase::setEnabled(bool enabled)
{
    // A screen states its items' enabling after every change of the ticket; only a change of it
    // lays the controls out again.
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    m_control->itemChanged();
}

void LayoutItemBase::setCaptionImageIndex(int index)
{
    if (m_captionImageIndex == index)
        return;
    m_captionImageIndex = index;
    // Kept as a property for others to read; no rebuild is asked for.
    setProperty("captionImageIndex", index);
}

LayoutItem::LayoutItem(LayoutControl *control, const QString &name, QWidget *widget)
    : LayoutItemBase(control, name), m_widget(widget)
{
    // The control belongs to the layout at once (it takes the layout's font and place in the tab
    // chain); it shows when the next rebuild places it.
    if (widget) {
        widget->hide();
        widget->setParent(control->m_content);
    }
}

void LayoutItem::setCaptionAbove(bool above)
{
    if (m_captionAbove == above)
        return;
    m_captionAbove = above;
    layoutControl()->itemChanged();
}

// With a label built, the image changes in place, as a square of the label's line height. Without
// one, the first call reserves the place and asks for a rebuild, even for a null icon; further
// calls until then just store the image.
void LayoutItem::setImage(const QIcon &image)
{
    m_image = image;
    if (m_imageLabel) {
        const int side = m_imageLabel->fontMetrics().height();
        m_imageLabel->setPixmap(image.isNull() ? QPixmap() : image.pixmap(side, side));
        m_imageLabel->setVisible(!image.isNull());
        return;
    }
    if (!m_imagePlace) {
        m_imagePlace = true;
        layoutControl()->itemChanged();
    }
}

// Hands back the earlier widget, hidden and still a child of the content, which the item no longer
// deletes: it is the caller's from here on. Null means that there was none or that the same widget
// was passed.
QWidget *LayoutItem::replaceControl(QWidget *control)
{
    QWidget *previous = m_widget.data();
    if (previous == control)
        return nullptr;
    if (previous)
        previous->hide();
    m_widget = control;
    if (control) {
        control->hide();
        control->setParent(layoutControl()->m_content);
    }
    layoutControl()->itemChanged();
    return previous;
}

LayoutItem::~LayoutItem()
{
    // The item owns its control: freeing the item (as clearing a group does) frees the control.
    delete m_widget.data();
    layoutControl()->itemDestroyed(this);
}

LayoutGroup::LayoutGroup(LayoutControl *control, const QString &name) : LayoutItemBase(control, name) {}

LayoutGroup::~LayoutGroup()
{
    // The items are cut loose before they are deleted, working from a copy: each destructor
    // reports to itemDestroyed(), which would otherwise take the item out of this group's list in
    // the middle of the walk.
    const QList<LayoutItemBase *> items = m_items;
    m_items.clear();
    for (LayoutItemBase *item : items) {
        item->m_parent = nullptr;
        delete item;
    }
    layoutControl()->itemDestroyed(this);
}

void LayoutGroup::setDirection(Direction direction)
{
    m_direction = direction;
    layoutControl()->itemChanged();
}

void LayoutGroup::setShowBorder(bool show)
{
    m_showBorder = show;
    layoutControl()->itemChanged();
}

void LayoutGroup::setHidden(bool hidden)
{
    m_hidden = hidden;
    layoutControl()->itemChanged();
}

void LayoutGroup::setTabbed(bool tabbed)
{
    m_tabbed = tabbed;
    layoutControl()->itemChanged();
}

void LayoutGroup::setShowsTabsWhole(bool whole)
{
    if (m_tabsWhole == whole)
        return;
    m_tabsWhole = whole;
    layoutControl()->itemChanged();
}

void LayoutGroup::setScrollsPages(bool scrolls)
{
    if (m_scrollsPages == scrolls)
        return;
    m_scrollsPages = scrolls;
    layoutControl()->itemChanged();
}

void LayoutGroup::setScrollsContent(bool scrolls)
{
    if (m_scrollsContent == scrolls)
        return;
    m_scrollsContent = scrolls;
    layoutControl()->itemChanged();
}

void LayoutGroup::setItemIndex(int index)
{
    if (m_itemIndex == index)
        return;
    m_itemIndex = index;
    // The tab widget is found by the group's name. With none built, or with too few tabs, the
    // index is only stored.
    if (auto *tabs = layoutControl()->findChild<QTabWidget *>(objectName()); tabs && index < tabs->count())
        tabs->setCurrentIndex(index);
}

void LayoutGroup::setCaptionCheckBox(bool shown)
{
    m_captionCheckBox = shown;
    layoutControl()->itemChanged();
}

void LayoutGroup::setCaptionChecked(bool checked)
{
    if (m_captionChecked == checked)
        return;
    m_captionChecked = checked;
    // The box that shows the state follows at once; nothing else of the layout changes.
    if (auto *box = layoutControl()->findChild<QGroupBox *>(objectName()); box && box->isCheckable()) {
        // The box enables and disables its items itself, keeping those disabled on their own.
        const QSignalBlocker blocker(box);
        box->setChecked(checked);
    }
    emit captionCheckStateChanged(checked);
}

void LayoutGroup::setExpandButton(bool shown)
{
    m_expandButton = shown;
    layoutControl()->itemChanged();
}

// The index returned is the one setGroupButtonVisible() takes; a new button starts out visible.
int LayoutGroup::addGroupButton(const QString &caption)
{
    m_groupButtons << GroupButton{caption, true};
    layoutControl()->itemChanged();
    return int(m_groupButtons.size()) - 1;
}

void LayoutGroup::setGroupButtonVisible(int index, bool visible)
{
    if (index < 0 || index >= m_groupButtons.size() || m_groupButtons[index].visible == visible)
        return;
    m_groupButtons[index].visible = visible;
    layoutControl()->itemChanged();
}

bool LayoutGroup::hasCaptionRow() const
{
    if (m_expandButton)
        return true;
    for (const GroupButton &button : m_groupButtons)
        if (button.visible)
            return true;
    return false;
}

void LayoutGroup::setExpanded(bool expanded)
{
    if (m_expanded == expanded)
        return;
    m_expanded = expanded;
    layoutControl()->itemChanged();
    // The rebuild is only queued at this point, so what the listeners change in reply is laid out
    // together with the expansion.
    emit expandedChanged(expanded);
}

void LayoutGroup::setKeepsToTop(bool keeps)
{
    if (m_keepsToTop == keeps)
        return;
    m_keepsToTop = keeps;
    layoutControl()->itemChanged();
}

void LayoutGroup::setAlignVert(AlignVert align)
{
    if (m_alignVert == align)
        return;
    m_alignVert = align;
    layoutControl()->itemChanged();
}

void LayoutGroup::setHeight(int height)
{
    if (m_height == height)
        return;
    m_height = height;
    // A shown group takes its new height at once; other groups keep their places.
    if (auto *built = layoutControl()->findChild<QWidget *>(objectName());
        built && m_alignVert == AlignVert::Fixed && m_expanded && height > 0)
        built->setFixedHeight(height);
    else
        layoutControl()->itemChanged();
}

void LayoutGroup::setMaximumWidth(int width)
{
    if (m_maximumWidth == width)
        return;
    m_maximumWidth = width;
    layoutControl()->itemChanged();
}

void LayoutGroup::setOffsetTop(int offset)
{
    if (m_offsetTop == offset)
        return;
    // A negative offset is kept as 0.
    m_offsetTop = std::max(0, offset);
    layoutControl()->itemChanged();
}

void LayoutGroup::setAlignCaptions(bool align)
{
    if (m_alignCaptions == align)
        return;
    m_alignCaptions = align;
    layoutControl()->itemChanged();
}

void LayoutGroup::setItemSpacing(int spacing)
{
    if (m_itemSpacing == spacing)
        return;
    m_itemSpacing = spacing;
    layoutControl()->itemChanged();
}

void LayoutGroup::setWrapItems(bool wrap)
{
    if (m_wrapItems == wrap)
        return;
    m_wrapItems = wrap;
    layoutControl()->itemChanged();
}

void LayoutGroup::setWidth(int width)
{
    m_width = width;
    layoutControl()->itemChanged();
}

LayoutItem *LayoutGroup::addItem(const QString &name, const QString &caption, QWidget *control)
{
    auto *item = new LayoutItem(layoutControl(), name, control);
    // Written directly, since insert() asks for the rebuild anyway.
    item->m_caption = caption;
    insert(item, count());
    return item;
}

LayoutGroup *LayoutGroup::addGroup(const QString &name, const QString &caption)
{
    auto *group = new LayoutGroup(layoutControl(), name);
    group->m_caption = caption;
    insert(group, count());
    return group;
}

// The index counts the list without the item: moving A in A, B, C to 2 first leaves B, C and then
// gives B, C, A. An index out of range is clamped to the ends. Nothing here keeps a group out of
// itself; callers that cannot rule it out check isInside().
void LayoutGroup::insert(LayoutItemBase *item, int index)
{
    if (item->m_parent)
        item->m_parent->take(item);
    item->m_parent = this;
    m_items.insert(qBound(0, index, count()), item);
    layoutControl()->itemChanged();
}

// Takes the item out without freeing it or asking for a rebuild; both callers do the latter
// themselves.
void LayoutGroup::take(LayoutItemBase *item)
{
    m_items.removeAll(item);
    item->m_parent = nullptr;
}

// ---------------------------------------------------------------------------------------------

LayoutControl::LayoutControl(QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // The page scrolls only where its items' least height does not fit: a group that wraps
    // its items or a wrapped caption would have it as tall as every list would like to be.
    m_content = new ScrollPage;
    auto *layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(0, 0, 0, 0);
    setWidget(m_content);
    // Lower than its items, the page scrolls them by whole rows.
    WholeRowsInView::keep(this);
    m_root = new LayoutGroup(this, QStringLiteral("Root"));
    // Set directly, as the setters would queue a rebuild from within the constructor.
    m_root->m_hidden = true;
    m_root->m_showBorder = false;
}

LayoutControl::~LayoutControl()
{
    // Must come first: with it set, the items' destructors leave the control alone. The root is
    // deleted here and not left to QObject's clearing of children, which runs when this is no
    // longer a LayoutControl for them to report to.
    m_destroying = true;
    delete m_form.data();
    delete m_root;
}

QList<LayoutItemBase *> LayoutControl::absoluteItems() const
{
    QList<LayoutItemBase *> items;
    collect(m_root, items);
    return items;
}

// The first match in tree order, whatever the case of its letters, or null. The list is gathered
// anew at each call, so a lookup costs a walk over the whole tree.
LayoutItemBase *LayoutControl::findItem(const QString &name) const
{
    for (LayoutItemBase *item : absoluteItems()) {
        if (item->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return item;
    }
    return nullptr;
}

// Must be called before the change, as it keeps the state to go back to. What saveLayout() does
// not write, such as widths, is not undone.
void LayoutControl::recordUndo()
{
    m_undo.append(saveLayout());
}

void LayoutControl::moveItem(LayoutItemBase *item, LayoutGroup *group, int index)
{
    // Tested before recordUndo(), so that a refused move leaves no empty step on the stack; the
    // methods below keep the same order.
    if (!item || !group || isInside(item, group))
        return;
    recordUndo();
    group->insert(item, index);
}

void LayoutControl::setItemVisible(LayoutItemBase *item, bool visible)
{
    if (!item || item->isVisible() == visible)
        return;
    recordUndo();
    item->setVisible(visible);
}

void LayoutControl::setItemCaption(LayoutItemBase *item, const QString &caption)
{
    if (!item || item->caption() == caption)
        return;
    recordUndo();
    item->setCaption(caption);
}

void LayoutControl::setGroupDirection(LayoutGroup *group, LayoutGroup::Direction direction)
{
    if (!group || group->direction() == direction)
        return;
    recordUndo();
    group->setDirection(direction);
}

LayoutGroup *LayoutControl::createGroup(LayoutGroup *parent, int index)
{
    recordUndo();
    // The name becomes the group's section in a saved layout, from which loadLayout() can make the
    // group again.
    auto *group = new LayoutGroup(this, uniqueName(QStringLiteral("dxLayoutGroupNew")));
    group->m_caption = QStringLiteral("New Group");
    parent->insert(group, index);
    return group;
}

void LayoutControl::removeGroup(LayoutGroup *group)
{
    if (!group || group == m_root || !group->parentGroup())
        return;
    recordUndo();
    beginUpdate();
    LayoutGroup *parent = group->parentGroup();
    int index = group->index();
    // A copy, because each insert() takes the item out of the group's own list.
    const QList<LayoutItemBase *> items = group->items();
    // The items take the group's place in their order: X, G (a, b), Y becomes X, a, G, Y, then X,
    // a, b, G, Y, and without the group X, a, b, Y. They must leave before the delete, which frees
    // whatever the group still holds along with its controls.
    for (LayoutItemBase *item : items)
        parent->insert(item, index++);
    delete group;
    endUpdate();
}

void LayoutControl::undo()
{
    if (m_undo.isEmpty())
        return;
    // loadLayout() records no step of its own, so repeated calls go further back, one step each.
    loadLayout(m_undo.takeLast());
}

void LayoutControl::beginUpdate()
{
    ++m_updateCount;
}

void LayoutControl::endUpdate()
{
    // Only the outermost call rebuilds, at once and not through the queue, and only if something
    // changed. A call without a beginUpdate() is ignored.
    if (m_updateCount > 0 && --m_updateCount == 0 && m_rebuildPending)
        rebuild();
}

void LayoutControl::itemChanged()
{
    if (m_destroying)
        return;
    // Pending says that the layout is out of date, queued that a call is already on its way.
    // During an update only the first is set, and endUpdate() acts on it.
    m_rebuildPending = true;
    if (m_updateCount > 0 || m_rebuildQueued)
        return;
    // A screen adds its items one by one; they are laid out together.
    m_rebuildQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_rebuildQueued = false;
            // Looks at the flags again, since an update may have begun before the call came; the
            // rebuild is then left to endUpdate().
            rebuildIfPending();
        },
        Qt::QueuedConnection);
}

void LayoutControl::rebuildIfPending()
{
    if (m_rebuildPending && m_updateCount == 0)
        rebuild();
}

void LayoutControl::showEvent(QShowEvent *event)
{
    // Before the base class, so that the control does not first show a layout that is out of date.
    rebuildIfPending();
    QScrollArea::showEvent(event);
}

// Called from the destructors of items and groups, while their base part still knows the parent.
// It takes the item out of that group, so no list keeps a pointer to it.
void LayoutControl::itemDestroyed(LayoutItemBase *item)
{
    if (m_destroying)
        return;
    if (item->m_parent)
        item->m_parent->take(item);
    itemChanged();
}

// Counts up from 1 to the first free name: with 1 and 2 taken it gives 3, and a number freed by a
// removed group is used again.
QString LayoutControl::uniqueName(const QString &base) const
{
    for (int n = 1;; ++n) {
        const QString name = base + QString::number(n);
        if (!findItem(name))
            return name;
    }
}

// Writes one section for each item, named after it, with its parent's name and its index there, so
// that the second item of G has Parent G and Index 1. The root gets its direction alone. The same
// text serves the files and the undo stack.
QByteArray LayoutControl::saveLayout() const
{
    Sys::IniFile ini;
    ini.setValue(rootSection, QStringLiteral("Direction"),
                 m_root->direction() == LayoutGroup::Direction::Horizontal ? QStringLiteral("Horizontal")
                                                                          : QStringLiteral("Vertical"));
    for (const LayoutItemBase *item : absoluteItems()) {
        const QString section = item->objectName();
        ini.setValue(section, QStringLiteral("Parent"),
                     item->parentGroup() == m_root ? rootSection : item->parentGroup()->objectName());
        ini.setValue(section, QStringLiteral("Index"), QString::number(item->index()));
        ini.setValue(section, QStringLiteral("Caption"), item->caption());
        ini.setValue(section, QStringLiteral("CaptionVisible"), boolText(item->isCaptionVisible()));
        ini.setValue(section, QStringLiteral("Visible"), boolText(item->isVisible()));
        if (item->isGroup()) {
            const auto *group = static_cast<const LayoutGroup *>(item);
            ini.setValue(section, QStringLiteral("Group"), boolText(true));
            ini.setValue(section, QStringLiteral("Direction"),
                         group->direction() == LayoutGroup::Direction::Horizontal ? QStringLiteral("Horizontal")
                                                                                  : QStringLiteral("Vertical"));
            ini.setValue(section, QStringLiteral("ShowBorder"), boolText(group->showBorder()));
            ini.setValue(section, QStringLiteral("Hidden"), boolText(group->isHidden()));
            // A group the user collapses stays collapsed the next time the screen opens.
            if (group->hasExpandButton())
                ini.setValue(section, QStringLiteral("Expanded"), boolText(group->isExpanded()));
        }
        if (const auto *splitter = qobject_cast<const LayoutSplitterItem *>(item))
            ini.setValue(section, QStringLiteral("Position"), QString::number(splitter->position()));
    }
    return ini.toText();
}

// Works in passes: it makes the groups that are missing, reads each item's state and place, and
// then moves the items in order of index. Sections without an item are skipped, and items without
// a section stay as they are. The fields are written directly, so signals such as expandedChanged
// are not emitted.
void LayoutControl::loadLayout(const QByteArray &layout)
{
    const Sys::IniFile ini = Sys::IniFile::parse(layout);
    beginUpdate();
    auto directionOf = [](const QString &text) {
        return text.compare(QLatin1String("Horizontal"), Qt::CaseInsensitive) == 0 ? LayoutGroup::Direction::Horizontal
                                                                                    : LayoutGroup::Direction::Vertical;
    };
    if (ini.contains(rootSection, QStringLiteral("Direction")))
        m_root->m_direction = directionOf(ini.value(rootSection, QStringLiteral("Direction")));

    // Groups that the user made in an earlier customisation exist only in the file.
    for (const QString &section : ini.sections()) {
        if (section.compare(rootSection, Qt::CaseInsensitive) != 0 && !findItem(section) &&
            textBool(ini.value(section, QStringLiteral("Group")), false)) {
            auto *group = new LayoutGroup(this, section);
            // Put in the root for now, so that findItem() knows the group when a section names it
            // as parent, wherever its own section stands in the file.
            m_root->insert(group, m_root->count());
        }
    }
    struct Place {
        LayoutItemBase *item;
        LayoutGroup *parent;
        int index;
    };
    QList<Place> places;
    for (const QString &section : ini.sections()) {
        LayoutItemBase *item = section.compare(rootSection, Qt::CaseInsensitive) == 0 ? nullptr : findItem(section);
        if (!item)
            continue;
        // A caption the site emptied on the screen stays empty; an empty one the screen never
        // showed was nobody's choice (a row saved before it had a title) and keeps the title it
        // has now, which names it in the Customize window.
        const QString caption = ini.value(section, QStringLiteral("Caption"), item->m_caption);
        // Read before the caption, whose test below depends on it.
        item->m_captionVisible = textBool(ini.value(section, QStringLiteral("CaptionVisible")), item->m_captionVisible);
        if (!caption.isEmpty() || item->m_captionVisible)
            item->m_caption = caption;
        item->m_visible = textBool(ini.value(section, QStringLiteral("Visible")), item->m_visible);
        if (item->isGroup()) {
            auto *group = static_cast<LayoutGroup *>(item);
            if (ini.contains(section, QStringLiteral("Direction")))
                group->m_direction = directionOf(ini.value(section, QStringLiteral("Direction")));
            group->m_showBorder = textBool(ini.value(section, QStringLiteral("ShowBorder")), group->m_showBorder);
            group->m_hidden = textBool(ini.value(section, QStringLiteral("Hidden")), group->m_hidden);
            group->m_expanded = textBool(ini.value(section, QStringLiteral("Expanded")), group->m_expanded);
        }
        if (auto *splitter = qobject_cast<LayoutSplitterItem *>(item); splitter && ini.contains(section, QStringLiteral("Position")))
            splitter->m_position = std::max(0, ini.value(section, QStringLiteral("Position")).toInt());
        const QString parentName = ini.value(section, QStringLiteral("Parent"));
        LayoutItemBase *parent = parentName.compare(rootSection, Qt::CaseInsensitive) == 0 ? m_root : findItem(parentName);
        // With an unknown parent, or one that is no group, the item keeps its present place.
        if (parent && parent->isGroup())
            places.append({item, static_cast<LayoutGroup *>(parent), ini.value(section, QStringLiteral("Index")).toInt()});
    }
    // Lower indices go first because insert() clamps: into an empty group, C at 2, B at 1 and A at
    // 0 would end up as A, C, B, while A, B, C in turn come out right.
    std::stable_sort(places.begin(), places.end(), [](const Place &a, const Place &b) { return a.index < b.index; });
    for (const Place &place : std::as_const(places)) {
        // A place that would put a group inside itself is passed over.
        if (!isInside(place.item, place.parent))
            place.parent->insert(place.item, place.index);
    }
    // The fields written above did not go through itemChanged(), so without this a load that moves
    // nothing would not show.
    m_rebuildPending = true;
    endUpdate();
}

// Throws a VdError with the file's name and the reason when the file cannot be written.
void LayoutControl::saveToIniFile(const QString &fileName) const
{
    QString error;
    if (!Sys::IniFile::parse(saveLayout()).save(fileName, &error))
        throw VdError(QStringLiteral("Cannot write the file \"%1\": %2").arg(fileName, error));
}

// Goes through text to loadLayout(), the same way undo() takes; no undo step is recorded.
void LayoutControl::loadFromIniFile(const QString &fileName)
{
    loadLayout(Sys::IniFile::load(fileName).toText());
}

void LayoutControl::setCustomization(bool on)
{
    if (m_customization == on)
        return;
    m_customization = on;
    if (on) {
        if (!m_form)
            m_form = new LayoutCustomizationForm(this);
        // The form is kept between uses, so its tree may be out of date by the time it is shown
        // again.
        m_form->reload();
        m_form->show();
    } else if (m_form && m_form->isVisible()) {
        m_form->hide();
    }
    // Emitted for both on and off, after the form has followed.
    emit customization();
}

QDialog *LayoutControl::customizationForm() const
{
    return m_form;
}

void LayoutControl::makeVisible(LayoutItemBase *item)
{
    // A pending rebuild would still move the control, so it runs before the scrolling. Groups and
    // items without a control are left alone.
    rebuildIfPending();
    if (!item || item->isGroup())
        return;
    if (QWidget *control = static_cast<LayoutItem *>(item)->control())
        ensureWidgetVisible(control);
}

// Counts from 0 among the layout's own controls, passing over other widgets in the chain: with
// edit, inner button, second edit, the second edit has place 1. The result is -1 for a control
// that is not held by an item or cannot take the focus.
int LayoutControl::tabOrderOf(const QWidget *control) const
{
    // Controls that can never take the focus (labels, pictures) have no place in the tab order.
    QList<const QWidget *> controls;
    for (const LayoutItemBase *item : absoluteItems()) {
        const QWidget *widget = item->isGroup() ? nullptr : static_cast<const LayoutItem *>(item)->control();
        if (widget && widget->focusPolicy() != Qt::NoFocus)
            controls.append(widget);
    }
    int order = 0;
    // Walk the tab chain once round, starting inside the layout control.
    const QWidget *start = m_content;
    // The focus chain is a ring, so coming back to the start ends the walk.
    for (const QWidget *w = start->nextInFocusChain(); w && w != start; w = w->nextInFocusChain()) {
        if (!controls.contains(w))
            continue;
        if (w == control)
            return order;
        ++order;
    }
    return -1;
}

} // namespace Ui
