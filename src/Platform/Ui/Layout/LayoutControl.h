#pragma once

#include <QByteArray>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <optional>

class QBoxLayout;
class QDialog;
class QLineEdit;
class QLabel;

// A layout control: the controls of a screen placed in nested groups of items, each with an
// optional caption. The user can rearrange it while it is in customisation mode (move items,
// make groups, hide items, rename captions); every change can be undone step by step, and the
// arrangement is written to and read from an ini file of its own.
namespace Ui {

class LayoutControl;
class LayoutGroup;
class LayoutCustomizationForm;
class LayoutSplitterItem;

class LayoutItemBase : public QObject {
    Q_OBJECT
public:
    LayoutItemBase(LayoutControl *control, const QString &name);

    LayoutControl *layoutControl() const { return m_control; }
    LayoutGroup *parentGroup() const { return m_parent; }
    int index() const;
    virtual bool isGroup() const { return false; }

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    bool isCaptionVisible() const { return m_captionVisible; }
    void setCaptionVisible(bool visible);
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // The image index of the caption, kept as the property "captionImageIndex" for whoever draws
    // or reads it. The screens set it at every reading: the property is written only when the
    // index changes.
    void setCaptionImageIndex(int index);

private:
    friend class LayoutGroup;
    friend class LayoutControl;
    LayoutControl *m_control;
    LayoutGroup *m_parent = nullptr;
    QString m_caption;
    bool m_captionVisible = true;
    bool m_visible = true;
    bool m_enabled = true;
    std::optional<int> m_captionImageIndex;
    // The label the last build made for the caption (none while the item shows no caption).
    QPointer<QLabel> m_captionLabel;
};

// An item that holds one control (or none, as an empty place).
class LayoutItem : public LayoutItemBase {
    Q_OBJECT
public:
    LayoutItem(LayoutControl *control, const QString &name, QWidget *widget);
    ~LayoutItem() override;
    QWidget *control() const { return m_widget; }
    // Puts another control (or none) in the item's place and hands back the one it held, hidden
    // and still a child of the layout; the item no longer frees that one.
    QWidget *replaceControl(QWidget *control);

    // An image before the caption. Changing it while the item is shown rebuilds nothing once the
    // item has had an image (the control being typed into keeps its focus); a null icon shows none.
    QIcon image() const { return m_image; }
    void setImage(const QIcon &image);

    // The caption stands above the control rather than before it, and the control has the
    // row's whole width (a path, a long address).
    bool isCaptionAbove() const { return m_captionAbove; }
    void setCaptionAbove(bool above);

private:
    friend class LayoutControl;
    QPointer<QWidget> m_widget;
    QIcon m_image;
    bool m_captionAbove = false;
    bool m_imagePlace = false;
    QPointer<QLabel> m_imageLabel;
};

// A splitter between what comes before it and what comes after it in its group, which the user
// drags to share the group's room between them. Its position is the length, along the group,
// of the part after it (up to the group's next splitter or end); the part before the group's
// first splitter takes the rest, and grows when the group grows. 0 leaves the share to the items.
// The position is kept with the layout. A splitter with nothing shown on one side is left out.
class LayoutSplitterItem : public LayoutItem {
    Q_OBJECT
public:
    LayoutSplitterItem(LayoutControl *control, const QString &name);
    int position() const { return m_position; }
    // Takes effect at once where the splitter is shown; nothing is rebuilt.
    void setPosition(int position);

private:
    friend class LayoutControl;
    friend class LayoutSplitterPanes;
    int m_position = 0;
    QPointer<QWidget> m_panes;
};

class LayoutGroup : public LayoutItemBase {
    Q_OBJECT
    // Stored with a screen's other properties.
    Q_PROPERTY(bool expanded READ isExpanded WRITE setExpanded)
public:
    enum class Direction { Vertical, Horizontal };
    // How a group takes the height its parent offers: what its items need, all that is left
    // (shared with the other groups that fill), or the height it is given.
    enum class AlignVert { Top, Client, Fixed };

    LayoutGroup(LayoutControl *control, const QString &name);
    ~LayoutGroup() override;
    bool isGroup() const override { return true; }

    Direction direction() const { return m_direction; }
    void setDirection(Direction direction);
    bool showBorder() const { return m_showBorder; }
    void setShowBorder(bool show);
    // A hidden group draws neither border nor caption (the root group is one).
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden);
    // A tabbed group shows each of its visible items as a page of its own, captioned with the
    // item's caption; the selected page is kept across rebuilds.
    bool isTabbed() const { return m_tabbed; }
    void setTabbed(bool tabbed);
    // A tabbed group whose tabs all show whole: the group is at least as wide as its row of
    // tabs, rather than hiding the tabs past its width behind scroll arrows.
    bool showsTabsWhole() const { return m_tabsWhole; }
    void setShowsTabsWhole(bool whole);
    // A tabbed group whose pages scroll their content up and down where the room is lower than
    // the tallest page: the group gives up height to what stands below it (a list and its
    // navigator) instead of pushing it out of view.
    bool scrollsPages() const { return m_scrollsPages; }
    void setScrollsPages(bool scrolls);
    // A group whose items scroll up and down in a box of their own where the room is lower than
    // they need, so that what stands below it (a list and its navigator) keeps its place in view;
    // with room to spare the box is as high as the items. Not kept in a saved layout: the screen
    // sets it as its arrangement asks.
    bool scrollsContent() const { return m_scrollsContent; }
    void setScrollsContent(bool scrolls);
    int itemIndex() const { return m_itemIndex; }
    void setItemIndex(int index);
    // A check box in the group's caption, which no field is bound to. Unticked, the group's
    // items are disabled. Its state changes (by the user or by code) are signalled.
    bool hasCaptionCheckBox() const { return m_captionCheckBox; }
    void setCaptionCheckBox(bool shown);
    bool isCaptionChecked() const { return m_captionChecked; }
    void setCaptionChecked(bool checked);
    // A button before the caption that collapses the group to its caption and expands it again.
    // The caption beside it shows the program's markup; whether the group is collapsed is kept
    // with the layout.
    bool hasExpandButton() const { return m_expandButton; }
    void setExpandButton(bool shown);
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    // Buttons at the right of the caption row (a group with them has that row as a group with an
    // expand button does, and keeps its collapsed state even while the expand button is hidden).
    int addGroupButton(const QString &caption);
    int groupButtonCount() const { return int(m_groupButtons.size()); }
    QString groupButtonCaption(int index) const { return m_groupButtons.value(index).caption; }
    bool isGroupButtonVisible(int index) const { return m_groupButtons.value(index).visible; }
    void setGroupButtonVisible(int index, bool visible);
    bool hasCaptionRow() const;
    // A click on a group button, as its index.
    void clickGroupButton(int index) { emit groupButtonClicked(index); }
    AlignVert alignVert() const { return m_alignVert; }
    void setAlignVert(AlignVert align);
    // The height of a Fixed group while it is expanded; 0 leaves it to the items.
    int height() const { return m_height; }
    void setHeight(int height);
    // A width the expanded group keeps; 0 leaves it to the items. With a maximum width as well,
    // it is the width the group asks for and keeps to the left of its place: a splitter or a
    // narrower screen may still take it down to what its items need.
    int width() const { return m_width; }
    void setWidth(int width);
    // The widest the expanded group gets, while a narrower screen may take it down to what its
    // items need; 0 sets no bound.
    int maximumWidth() const { return m_maximumWidth; }
    void setMaximumWidth(int width);
    // Pixels kept free above the group, between it and what comes before it.
    int offsetTop() const { return m_offsetTop; }
    void setOffsetTop(int offset);
    // The captions of the group's items, and of the first item of each row group in it, take
    // one width, so that their boxes start in one column.
    bool alignsCaptions() const { return m_alignCaptions; }
    void setAlignCaptions(bool align);
    // Pixels between the group's items; -1 leaves it to the style. A row of tool buttons sits
    // closer than a column of labelled boxes.
    int itemSpacing() const { return m_itemSpacing; }
    void setItemSpacing(int spacing);
    // The items of a horizontal group that wraps go on in the next line when the width is used
    // up (splitters are not offered in such a group).
    bool wrapsItems() const { return m_wrapItems; }
    void setWrapItems(bool wrap);
    // Beside other items, the group keeps to the top of the row at the height its items ask,
    // rather than as high as the highest of them makes the row.
    bool keepsToTop() const { return m_keepsToTop; }
    void setKeepsToTop(bool keeps);

signals:
    void captionCheckStateChanged(bool checked);
    void expandedChanged(bool expanded);
    void groupButtonClicked(int index);
    // The user clicked the group's caption where the layout shows it: the title of its box,
    // its caption line or the caption beside its expand button.
    void captionClicked();

public:

    const QList<LayoutItemBase *> &items() const { return m_items; }
    int count() const { return int(m_items.size()); }

    // Design-time building; not recorded in the undo history.
    LayoutItem *addItem(const QString &name, const QString &caption, QWidget *control);
    LayoutGroup *addGroup(const QString &name, const QString &caption);
    LayoutSplitterItem *addSplitter(const QString &name);

private:
    friend class LayoutControl;
    friend class LayoutItemBase;
    void insert(LayoutItemBase *item, int index);
    void take(LayoutItemBase *item);

    Direction m_direction = Direction::Vertical;
    bool m_showBorder = true;
    bool m_hidden = false;
    bool m_tabbed = false;
    bool m_tabsWhole = false;
    bool m_scrollsPages = false;
    bool m_scrollsContent = false;
    bool m_keepsToTop = false;
    int m_itemIndex = 0;
    bool m_captionCheckBox = false;
    bool m_captionChecked = true;
    bool m_expandButton = false;
    bool m_expanded = true;
    AlignVert m_alignVert = AlignVert::Top;
    int m_height = 0;
    int m_width = 0;
    int m_itemSpacing = -1;
    int m_maximumWidth = 0;
    int m_offsetTop = 0;
    bool m_alignCaptions = false;
    bool m_wrapItems = false;
    struct GroupButton {
        QString caption;
        bool visible = true;
    };
    QList<GroupButton> m_groupButtons;
    QList<LayoutItemBase *> m_items;
};

class LayoutControl : public QScrollArea {
    Q_OBJECT
public:
    // A button that follows an action by hand (not as a tool button's default action) names it
    // in this property (a QObject pointer): each build enables it only while the action is on.
    static constexpr const char *BoundActionProperty = "boundAction";

    // Switches a control on or off as its screen wants it (a display-only box, a button that
    // follows an action by hand, a field a setting opens). While the control sits in a layout it
    // shows on only while its item, the groups around it and its bound action are on too, and a
    // build never switches it on against what its screen last set here, whatever the layout was
    // at the time the screen set it.
    static void setControlEnabled(QWidget *control, bool enabled);

    explicit LayoutControl(QWidget *parent = nullptr);
    ~LayoutControl() override;

    LayoutGroup *root() const { return m_root; }
    // Every item and group below the root, depth first, in the order the user sees them.
    QList<LayoutItemBase *> absoluteItems() const;
    LayoutItemBase *findItem(const QString &name) const;

    // Changes made by the user (or for him); each is one step of the undo history.
    void moveItem(LayoutItemBase *item, LayoutGroup *group, int index);
    void setItemVisible(LayoutItemBase *item, bool visible);
    void setItemCaption(LayoutItemBase *item, const QString &caption);
    void setGroupDirection(LayoutGroup *group, LayoutGroup::Direction direction);
    LayoutGroup *createGroup(LayoutGroup *parent, int index);
    // Frees the group; its items move to its place in the parent group.
    void removeGroup(LayoutGroup *group);

    bool canUndo() const { return !m_undo.isEmpty(); }
    int undoCount() const { return int(m_undo.size()); }
    void undo();
    void clearUndoHistory() { m_undo.clear(); }

    void beginUpdate();
    void endUpdate();
    // A change waits to be laid out: what the content measures is of the layout before it.
    bool rebuildPending() const { return m_rebuildPending; }
    // The page is on its way out: its items may still change (a page's arrangement put back
    // before the layout is kept) but are laid out no more, since the window their widgets would
    // go in may be half torn down already (deleted with the page inside it).
    void closeForGood() { m_closedForGood = true; }

    QByteArray saveLayout() const;
    void loadLayout(const QByteArray &layout);
    // Throws VdError when the file cannot be written.
    void saveToIniFile(const QString &fileName) const;
    void loadFromIniFile(const QString &fileName);

    bool isCustomization() const { return m_customization; }
    void setCustomization(bool on);
    QDialog *customizationForm() const;

    void makeVisible(LayoutItemBase *item);
    // The position of a control among the item controls that can take the focus, in the order of
    // the tab chain; -1 when it is none of them.
    int tabOrderOf(const QWidget *control) const;

    // Rebuilds the widgets from the items. Changes are gathered and rebuilt once, when the event
    // loop comes round, when an update ends or when the control is shown.
    void rebuild();
    void rebuildIfPending();

signals:
    // Customisation mode began or ended.
    void customization();
    void layoutChanged();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // One pass of rebuild: the containers made anew from the items.
    void rebuildContent();
    // The text, cursor and selection of the line being typed into, kept across a rebuild.
    struct TypingState {
        QPointer<QLineEdit> line;
        QString text;
        int cursor = 0;
        int selectionStart = -1;
        int selectionLength = 0;
    };
    static TypingState typingStateOf(QWidget *focused);
    static void restoreTypingState(const TypingState &state);
    friend class LayoutItemBase;
    friend class LayoutItem;
    friend class LayoutGroup;
    void recordUndo();
    void itemChanged();
    void itemDestroyed(LayoutItemBase *item);
    QWidget *buildGroup(LayoutGroup *group, QWidget *parent, bool parentEnabled, bool asPage = false);
    QWidget *buildWrappingGroup(LayoutGroup *group, QWidget *container, QWidget *holder, QBoxLayout *layout, bool enabled);
    QWidget *buildTabs(LayoutGroup *group, QWidget *parent, bool enabled);
    // The captions of a group that aligns them take the widest one's width.
    void alignCaptions(const LayoutGroup *group, QWidget *container);
    // The caption row of a group that collapses: its expand button and its caption.
    QWidget *expandHeader(LayoutGroup *group, bool captioned, QWidget *parent);
    QString uniqueName(const QString &base) const;

    LayoutGroup *m_root;
    QWidget *m_content;
    QWidget *m_built = nullptr;
    QList<QByteArray> m_undo;
    int m_updateCount = 0;
    bool m_rebuildPending = false;
    bool m_rebuildQueued = false;
    bool m_rebuilding = false;
    bool m_customization = false;
    bool m_destroying = false;
    bool m_closedForGood = false;
    QPointer<LayoutCustomizationForm> m_form;
};

} // namespace Ui
