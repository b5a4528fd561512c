#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include "Platform/Data/Dataset.h"
#include "Platform/Ui/GridColumn.h"

class QFormLayout;
class QScrollArea;

namespace Data {
class Dataset;
} // namespace Data

namespace Ui {

class DBNavigator;
class GridLayoutRecordRow;
enum class GridFindPanelDisplayMode;

// A card view or a layout view of a grid: the current record of a data source as one card of
// captioned items, each bound to a field by name, with a record navigator.
class GridLayoutView : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Card, Layout };
    explicit GridLayoutView(Kind kind, QWidget *parent = nullptr);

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
    // Single-row mode: every record a card, side by side (GridLayoutRecordRow), in place of the
    // current record's form; the view's navigator is hidden then.
    bool isSingleRow() const { return m_recordRow != nullptr; }
    void setSingleRow(bool on);
    GridLayoutRecordRow *recordRow() const { return m_recordRow; }
    QString noDataText; // shown by an empty single row

    DBNavigator *navigator() const { return m_navigator; }
    void applyBestFit();

private:
    void rebuild();
    void refreshValues();

    Kind m_kind;
    QList<GridColumn *> m_items;
    QPointer<Data::DataSource> m_source;
    QMetaObject::Connection m_sourceConnection;
    QScrollArea *m_scroll;
    QWidget *m_card;
    QFormLayout *m_form;
    DBNavigator *m_navigator;
    GridLayoutRecordRow *m_recordRow = nullptr;
    int m_updateCount = 0;
};

} // namespace Ui
