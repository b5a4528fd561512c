#pragma once

#include <QAction>
#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;
class QScrollArea;
class QStackedLayout;
class QToolButton;

// The tile start screen: groups of coloured tiles, side by side, that the user clicks to open a
// page (the tile's detail) over the whole tile area, with a back button to leave it. Tiles can be
// checked (right click) to act on them from the action bar, moved by dragging when allowed, and
// hidden; the arrangement is saved to and restored from an ini file of its own.
namespace Ui {

class TileControl;
class TileGroup;
class TileCanvas;

enum class TileSize { Regular, Large };

class TileItem : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
public:
    TileItem(TileControl *control, TileGroup *group, const QString &name);

    TileControl *control() const { return m_control; }
    TileGroup *group() const { return m_group; }

    QString text() const { return m_text; }
    void setText(const QString &text);
    TileSize tileSize() const { return m_size; }
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QColor textColor() const { return m_textColor; }
    bool wordWrap() const { return m_wordWrap; }
    // The type the caption is drawn in: the tile's font, or a smaller one where a word of the
    // caption or its lines would not fit the tile (tiles shrink on a small screen).
    QFont captionFont() const;
    // Where the caption is drawn within the tile.
    QRect captionRect() const { return rect().adjusted(10, 8, -10, -8); }
    void setWordWrap(bool wrap);

    // Whether the tile takes part in the start screen at all (hidden tiles are saved as such).
    bool isTileVisible() const { return m_tileVisible; }
    void setTileVisible(bool visible);
    bool isChecked() const { return m_checked; }
    void setChecked(bool checked);

    // Why a disabled tile cannot open anything; shown on the tile, and said when it is clicked.
    QString unavailableHint() const { return m_unavailableHint; }
    void setUnavailableHint(const QString &hint);
    // The type the hint is drawn in above the caption: three quarters of the tile's font, in
    // the unit that font is set in (a station's is in pixels), never below the smallest type
    // the desktop calls readable.
    QFont hintFont() const;
    // The type the hint is drawn in on this tile: the hint's type, or a smaller one (never below
    // the readable one, nor below the caption's) where a word of it, or its lines above the
    // caption's, would not fit the tile (tiles shrink on a small screen).
    QFont fittedHintFont() const;
    // Where the hint is drawn within the tile.
    QRect hintRect() const { return rect().adjusted(10, 8, -10, -8); }

    QWidget *detail() const { return m_detail; }
    void setDetail(QWidget *detail) { m_detail = detail; }
    bool isDetailActive() const;

    // As if the user clicked it: the click handlers run, then the detail opens when one was
    // assigned. A disabled tile does nothing but say its unavailable hint, when it has one.
    void click();

signals:
    void clicked(Ui::TileItem *item);
    // The tile's own leave handler, after the control's common one.
    void deactivateDetail(Ui::TileItem *item);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    friend class TileControl;
    TileControl *m_control;
    TileGroup *m_group;
    QString m_text;
    QString m_unavailableHint;
    TileSize m_size = TileSize::Regular;
    QColor m_color = QColor(0x2b, 0x57, 0x9a);
    QColor m_textColor = Qt::white;
    bool m_wordWrap = false;
    bool m_tileVisible = true;
    bool m_checked = false;
    bool m_hovered = false;
    QPointer<QWidget> m_detail;
    QPoint m_pressPosition;
    QPoint m_grabOffset;
    bool m_pressed = false;
    bool m_dragging = false;
};

class TileGroup : public QObject {
    Q_OBJECT
public:
    explicit TileGroup(TileControl *control);
    TileControl *control() const { return m_control; }
    const QList<TileItem *> &items() const { return m_items; }
    int index() const;

private:
    friend class TileControl;
    TileControl *m_control;
    QList<TileItem *> m_items;
};

class TileControl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool transparent READ isTransparent WRITE setTransparent)
    Q_PROPERTY(bool allowGroupMoving READ allowGroupMoving WRITE setAllowGroupMoving)
    Q_PROPERTY(bool allowItemMoving READ allowItemMoving WRITE setAllowItemMoving)
public:
    explicit TileControl(QWidget *parent = nullptr);

    TileGroup *addGroup();
    const QList<TileGroup *> &groups() const { return m_groups; }
    TileItem *addItem(TileGroup *group, const QString &name, const QString &text,
                      TileSize size = TileSize::Regular, const QColor &color = QColor());
    QList<TileItem *> items() const;
    TileItem *findItem(const QString &name) const;
    QList<TileItem *> checkedItems() const;
    // Moves the tile into the group at the position (clamped to the group's end).
    void moveItem(TileItem *item, TileGroup *group, int index);

    QString titleText() const;
    void setTitleText(const QString &text);
    int titleVerticalIndent() const { return m_titleIndent; }
    // A negative indent moves the title out of view.
    void setTitleVerticalIndent(int indent);
    void setTitleFont(const QFont &font);
    void setItemsFont(const QFont &font);

    bool isTransparent() const { return m_transparent; }
    void setTransparent(bool transparent);
    bool allowGroupMoving() const { return m_allowGroupMoving; }
    void setAllowGroupMoving(bool allow) { m_allowGroupMoving = allow; }
    bool allowItemMoving() const { return m_allowItemMoving; }
    void setAllowItemMoving(bool allow) { m_allowItemMoving = allow; }

    struct Indents {
        int group = 24;
        int horizontal = 32;
        int vertical = 8;
        int item = 16;
        int maxRowCount = 6;
        int itemSize = 120;
    };
    const Indents &indents() const { return m_indents; }

    // Changes inside one update are laid out once, at its end.
    void beginUpdate();
    void endUpdate();

    // The tile whose detail is shown, or none while the start screen shows.
    TileItem *activeDetailItem() const { return m_activeItem; }
    void activateDetail(TileItem *item);
    // Leaves the open detail; false when a handler refused or none was open.
    bool deactivateDetail();

    QAction *addActionBarItem(const QString &name, const QString &caption);
    const QList<QAction *> &actionBarItems() const { return m_actionBarItems; }
    bool isActionBarVisible() const;
    void setActionBarVisible(bool visible);

    // The arrangement (group membership, order, hidden state) as ini text, and back. Tiles the
    // text does not name keep their place; names it holds that no tile has are ignored.
    QByteArray saveLayout() const;
    void restoreLayout(const QByteArray &layout);
    bool saveToIniFile(const QString &fileName, QString *error = nullptr) const;
    void loadFromIniFile(const QString &fileName);

    // Lays the tiles out now (normally done when something changed).
    void relayout();

signals:
    void itemActivateDetail(Ui::TileItem *item);
    void itemDeactivatingDetail(Ui::TileItem *item, bool *allow);
    void itemDeactivateDetail(Ui::TileItem *item);
    // A disabled tile with an unavailable hint was clicked.
    void unavailableItemClicked(Ui::TileItem *item);
    // The user dropped a tile in another place of the arrangement.
    void arrangedByUser();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class TileItem;
    void itemChanged();
    // Lays the visible tiles out in tiles of `cell` pixels and `rows` rows from `top` (only
    // measures unless `apply`); the width the groups take.
    int placeItems(int cell, int top, int rows, bool apply);
    void dropItem(TileItem *item, const QPoint &canvasPosition);
    void updateActionBar();

    QList<TileGroup *> m_groups;
    Indents m_indents;
    int m_titleIndent = 8;
    bool m_transparent = false;
    bool m_allowGroupMoving = false;
    bool m_allowItemMoving = false;
    int m_updateCount = 0;
    bool m_layoutPending = false;
    QPointer<TileItem> m_activeItem;
    QList<QAction *> m_actionBarItems;

    QStackedLayout *m_pages = nullptr;
    QScrollArea *m_scrollArea = nullptr;
    TileCanvas *m_canvas = nullptr;
    QLabel *m_title = nullptr;
    QWidget *m_actionBar = nullptr;
    QWidget *m_detailPage = nullptr;
    QToolButton *m_backButton = nullptr;
    QLabel *m_detailCaption = nullptr;
    QWidget *m_detailHost = nullptr;
};

} // namespace Ui
