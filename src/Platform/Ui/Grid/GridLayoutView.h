#pragma once

#include <QIcon>
#include <QList>
#include <functional>
#include <QPointer>
#include <QWidget>

#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ui/Grid/GridColumn.h"

class QFormLayout;
class QLabel;
class QLineEdit;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QHBoxLayout;

namespace Data {
class Dataset;
} // namespace Data

namespace Ui {

class DBNavigator;
class GridLayoutRecordRow;
class GridRecordCards;
enum class GridFindPanelDisplayMode;

// A card view or a layout view of a grid: the records of a data source as cards of captioned
// items, each bound to a field by name, with a record navigator. In single-record mode it shows
// the current record alone; the other modes show many cards (see GridRecordCards), of which the
// carousel's front card is the top record.
class GridLayoutView : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Card, Layout };
    enum class ViewMode { SingleRecord, SingleRow, MultiRow, SingleColumn, MultiColumn, Carousel };
    explicit GridLayoutView(Kind kind, QWidget *parent = nullptr);

    // Without appending, deleting, editing or inserting: the navigator only moves, and the
    // single record shows its values as texts. Editable, each item of the single record is an
    // editor bound to its field (its repository item's editor and rules where it has one).
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }
    // The words an editable view shows in place of the single record while there is none.
    QString emptyText;
    QLabel *emptyNote() const { return m_emptyNote; }
    ViewMode viewMode() const { return m_viewMode; }
    void setViewMode(ViewMode mode);
    // 0 none, 1 horizontal, 2 vertical, 3 both.
    void setScrollBars(int scrollBars);
    void setCarouselOptions(int recordCount, int startScale, int endScale, int alphaLevel);
    GridRecordCards *records() const { return m_records; }
    // The record shown on top (the carousel's front card); the current one in single-record mode.
    int topRecordIndex() const;
    int focusedRecordIndex() const;
    // Makes the top record the current one.
    void focusTopRecord();

    // The find panel above the cards: it marks the cards whose searched items hold its text.
    bool isFindPanelVisible() const;
    void showFindPanel();
    void hideFindPanel();
    QLineEdit *findEdit() const { return m_findEdit; }

    Kind kind() const { return m_kind; }

    GridColumn *createItem();
    const QList<GridColumn *> &items() const { return m_items; }
    int itemCount() const { return int(m_items.size()); }
    GridColumn *findItemByFieldName(const QString &fieldName) const;
    void clearItems();
    void itemsChanged();

    void beginUpdate();
    void endUpdate();

    Data::DataSource *dataSource() const { return m_source; }
    void setDataSource(Data::DataSource *source);
    Data::Dataset *dataSet() const;
    bool gridMode = false;

    GridFindPanelDisplayMode findPanelDisplayMode;
    bool findPanelExtendedSyntax = false;
    bool multiSelect = false;
    bool filterIgnoresTime = false;
    bool incrementalSearch = false;
    bool editButtonsForFocusedRecord = false;
    int cardIndent = 7;
    // Layout view options.
    bool navigatorInfoPanel = false;
    bool itemFiltering = true;
    bool recordExpanding = false;
    bool centerRecords = true;
    int minValueWidth = 0;     // pixels of each item's editor
    bool singleRecordView = false;
    // The image row: every record a card of its pictures and texts, side by side
    // (GridLayoutRecordRow, a thumbnail strip), in place of the other modes; the view's
    // navigator is hidden then.
    bool isImageRow() const { return m_recordRow != nullptr; }
    void setImageRow(bool on);
    GridLayoutRecordRow *recordRow() const { return m_recordRow; }
    QString noDataText; // shown by an empty image row

    DBNavigator *navigator() const { return m_navigator; }
    // A button of the view's own beside the navigator's, numbered from 16 as a table view's are.
    QToolButton *addNavigatorCustomButton(const QString &hint, const QIcon &icon);
    QToolButton *navigatorCustomButton(int index) const { return m_customButtons.value(index - 16); }
    // A click on one of them: a handler that takes it sets handled.
    std::function<void(int buttonIndex, bool &handled)> onNavigatorButtonClick;
    void applyBestFit();

signals:
    void findPanelVisibilityChanged(bool visible);

private:
    void refreshCards();
    void rebuild();
    void refreshValues();
    QWidget *makeItemWidget(GridColumn *item);
    // The note stands in for the form while the list is empty; a new row's first box takes the focus.
    void followState();

    Kind m_kind;
    QList<GridColumn *> m_items;
    QPointer<Data::DataSource> m_source;
    QMetaObject::Connection m_sourceConnection;
    QScrollArea *m_scroll;
    QWidget *m_card;
    QFormLayout *m_form;
    QWidget *m_formBox;
    QLabel *m_emptyNote;
    QList<QPair<GridColumn *, QWidget *>> m_itemWidgets;
    QMetaObject::Connection m_stateConnection;
    bool m_readOnly = false;
    bool m_wasInserting = false;
    DBNavigator *m_navigator;
    GridLayoutRecordRow *m_recordRow = nullptr;
    QHBoxLayout *m_navigatorRow;
    QList<QToolButton *> m_customButtons;
    QStackedWidget *m_modes;
    GridRecordCards *m_records;
    QWidget *m_findPanel;
    QLineEdit *m_findEdit;
    ViewMode m_viewMode = ViewMode::SingleRecord;
    int m_updateCount = 0;
};

} // namespace Ui
