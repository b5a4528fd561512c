#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QTreeView>
#include <QVariant>
#include <optional>

#include "Platform/Ui/DataControls/EditRepository.h"

namespace Data {
class DataSource;
class Dataset;
class Field;
} // namespace Data

namespace Ui {

class EditRepositoryItem;
class VerticalGridModel;

// The editor a row shows its value with.
enum class EditPropertiesClass { Text, CheckBox, Image, Date, Memo, ButtonEdit, ProgressBar };

struct EditProperties {
    EditPropertiesClass editClass = EditPropertiesClass::Text;
    bool editing = true;  // the value can be entered
    bool focusing = true;
    Qt::Alignment horzAlignment = {};
    bool showEditButtons = true;
    // Check boxes
    bool allowGrayed = true;
    bool immediatePost = false;
    QVariant valueChecked = true;
    QVariant valueUnchecked = false;
    // Images
    QString graphicClassName;
};

// Colours of a row's header (caption) or content (value); invalid colours keep the view's own.
struct RowStyle {
    QColor color;
    QColor textColor;
    bool isSet() const { return color.isValid() || textColor.isValid(); }
};

// A row of a vertical grid: a category heading, an editor row bound to one field, or a
// multi-editor row of several cells side by side. Rows carry names unique in the grid's window.
class VerticalGridRow : public QObject {
    Q_OBJECT
public:
    enum class Kind { Category, Editor, MultiEditor };
    struct Cell {
        QString fieldName; // empty: a cell bound to no field
        EditProperties properties;
        QPointer<EditRepositoryItem> repositoryItem;
        QString caption; // empty: the field's display label
        QString hint;
        bool hasEditor = false; // without one the editor follows the field's type
    };

    VerticalGridRow(Kind kind, QObject *owner) : QObject(owner), m_kind(kind) {}
    Kind kind() const { return m_kind; }

    VerticalGridRow *parentRow() const { return m_parentRow; }
    const QList<VerticalGridRow *> &children() const { return m_children; }
    int index() const; // among the grid's rows, in order
    // Refuses a name another object of the window bears, or one that is no identifier.
    bool setName(const QString &name);

    QString caption;
    bool visible = true;
    bool focusing = true;
    bool showExpandButton = true;
    int height = -1;
    RowStyle contentStyle;
    RowStyle headerStyle;
    // Editor rows
    QString fieldName;
    EditProperties properties;
    QPointer<EditRepositoryItem> repositoryItem;
    // Multi-editor rows
    QList<Cell> cells;

private:
    friend class VerticalGrid;
    friend class VerticalGridModel;
    Kind m_kind;
    VerticalGridRow *m_parentRow = nullptr;
    QList<VerticalGridRow *> m_children;
    class VerticalGrid *m_grid = nullptr;
};

// The record inspector: one record of a data source as a tree of labelled rows under category
// headings, edited in place.
class VerticalGrid : public QTreeView {
    Q_OBJECT
public:
    enum class NavigatorButton { First, PriorPage, Prior, Next, NextPage, Last, Insert, Delete, Edit, Post, Cancel,
                                 Refresh, SaveBookmark, GotoBookmark, Filter };

    explicit VerticalGrid(QWidget *parent = nullptr);
    ~VerticalGrid() override;

    // Rows
    VerticalGridRow *addCategoryRow(const QString &caption);
    VerticalGridRow *addEditorRow(VerticalGridRow *parent);
    VerticalGridRow *addMultiEditorRow(VerticalGridRow *parent);
    void clearRows();
    int rowCount() const { return int(m_allRows.size()); }
    const QList<VerticalGridRow *> &topLevelRows() const { return m_rows; }
    const QList<VerticalGridRow *> &allRows() const { return m_allRows; }
    VerticalGridRow *findRow(const QString &name) const;
    // Tell the view that rows or their settings changed.
    void rowsChanged();
    // Between these two the view is laid out once, at the last endUpdate, however many rows
    // are added or changed.
    void beginUpdate();
    void endUpdate();

    // Data
    Data::DataSource *dataSource() const;
    void setDataSource(Data::DataSource *source);
    Data::Dataset *dataSet() const;
    // While withheld the rows keep their captions but show no value and take no typing (the
    // record is one the user cannot see in the list beside it); the grid is greyed.
    void setRecordWithheld(bool withheld);
    bool recordWithheld() const { return m_recordWithheld; }
    bool gridMode = false;

    // Options
    bool borderNone = false;
    bool cellAutoHeight = false;
    bool alwaysShowEditor = true;
    bool goToNextCellOnTab = false;
    bool focusFirstCellOnNewRecord = false;
    bool findPanelManual = false;
    bool findPanelAtBottom = false;
    bool navigatorVisible = false;
    bool navigatorInfoPanel = false;
    QSet<NavigatorButton> hiddenNavigatorButtons;
    RowStyle categoryStyle;
    void setVerticalScrollBarOnly();

    int rowHeaderWidth() const;
    void setRowHeaderWidth(int width);

    // The value a row (or a cell of it) shows and stores.
    QVariant rowValue(const VerticalGridRow *row, int cell = -1) const;
    bool setRowValue(VerticalGridRow *row, const QVariant &value, int cell = -1);

signals:
    void errorOccurred(const QString &message);

private:
    VerticalGridRow *addRow(VerticalGridRow::Kind kind, VerticalGridRow *parent);
    Data::Field *fieldOf(const QString &fieldName) const;
    // The field whose value a row shows and stores: none while the record is withheld.
    Data::Field *valueFieldOf(const QString &fieldName) const;
    friend class VerticalGridRow;
    friend class VerticalGridModel;

    QList<VerticalGridRow *> m_rows;
    QList<VerticalGridRow *> m_allRows;
    QPointer<Data::DataSource> m_dataSource;
    VerticalGridModel *m_model;
    QList<QMetaObject::Connection> m_sourceConnections;
    int m_updateCount = 0;
    bool m_recordWithheld = false;
    // The names the grid's window holds, read once for a batch of rows.
    QSet<QString> &namesInWindow();
    std::optional<QSet<QString>> m_namesInWindow;
};

// One layout pass for the rows changed while it lives.
class VerticalGridBatchUpdate {
public:
    explicit VerticalGridBatchUpdate(VerticalGrid *grid) : m_grid(grid) { m_grid->beginUpdate(); }
    ~VerticalGridBatchUpdate() { m_grid->endUpdate(); }
    VerticalGridBatchUpdate(const VerticalGridBatchUpdate &) = delete;
    VerticalGridBatchUpdate &operator=(const VerticalGridBatchUpdate &) = delete;

private:
    VerticalGrid *m_grid;
};

} // namespace Ui
