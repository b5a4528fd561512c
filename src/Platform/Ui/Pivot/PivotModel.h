#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <deque>
#include <vector>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ui/Pivot/PivotField.h"
#include "Platform/Ui/Pivot/PivotLayout.h"

namespace Ui {

// A pivot table computed apart from any view: the rows of the bound dataset (as its filter and
// the pivot's own prefilter pass them) gathered into a tree of row groups and a tree of column
// groups, with each data field summarised in every cell, group total and grand total. As a
// table model it shows the groups as they are expanded; printing and exports lay it out with
// every group expanded. It rebuilds when the dataset's rows change, once after an update.
class PivotModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit PivotModel(QObject *parent = nullptr);
    ~PivotModel() override;

    // Fields.
    PivotField *createField();
    void deleteAllFields();
    const QList<PivotField *> &fields() const { return m_fields; }
    // The visible fields of an area in their order.
    QList<PivotField *> areaFields(PivotArea area) const;

    Data::DataSource *dataSource() const { return m_source; }
    void setDataSource(Data::DataSource *source);

    // A filter over the dataset's fields (or the pivot fields' captions in brackets) in the form
    // of dataset filters: "[Customer Name] = 'Acme'". A text that does not compile is refused
    // with a VdError and the prefilter stays as it was.
    QString prefilter() const { return m_prefilter; }
    void setPrefilter(const QString &text);
    // Why the prefilter could not be applied at the latest rebuild (the dataset lost a field it
    // names); no row passes then.
    QString prefilterError() const { return m_prefilterError; }

    // Changes between these two rebuild the pivot once, at the end.
    void beginUpdate();
    void endUpdate();
    bool isUpdating() const { return m_updateCount > 0; }
    // Rebuilds at once when a change is waiting (readers call it before reading).
    void ensureCurrent();

    // The result of the latest rebuild.
    const PivotGroup *rowRoot() const { return &m_rowGroups.front(); }
    const PivotGroup *columnRoot() const { return &m_columnGroups.front(); }
    const QList<PivotField *> &dataFields() const { return m_dataFields; }
    // The summary of a data field in a cell; null where no row falls.
    const PivotSummary *summary(const PivotGroup *row, const PivotGroup *column, int dataField) const;
    // The cell's value as the field shows it: its summary, or what its custom handler gave.
    QVariant cellValue(const PivotGroup *row, const PivotGroup *column, int dataField) const;
    // A value in the field's display format and the locale's separators.
    QString formatValue(const PivotField *field, const QVariant &value) const;

    // Groups open and close by their values, so the choice outlives a rebuild.
    void setExpanded(const PivotGroup *group, bool expanded);
    void expandAll();

    // The layout the model shows, and one with every row group or column group expanded.
    const PivotLayout &layout() const { return m_layout; }
    PivotLayout expandedLayout(bool rows = true, bool columns = true);
    // What a cell of a layout shows: a row header's text, or a data cell's value if the field
    // shows in cells of its kind.
    QString cellText(const PivotLayout &layout, int row, int column) const;
    QVariant cellValue(const PivotLayout &layout, int row, int column) const;
    const PivotField *dataFieldOf(const PivotLayout &layout, int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    static QString grandTotalText() { return QStringLiteral("Grand Total"); }
    static QString totalText(const PivotGroup *group) { return group->text + QStringLiteral(" Total"); }

signals:
    // The groups were computed anew.
    void rebuilt();

private:
    void changed();
    void rebuild();
    void aggregate();
    void clearResult();
    void sortGroups(std::deque<PivotGroup> &groups, const QList<PivotField *> &levels);
    void applyExpansion(std::deque<PivotGroup> &groups, const QSet<QString> &collapsed);
    void runCustomSummaries();
    void relayout();
    PivotLayout buildLayout(bool allRows, bool allColumns) const;
    void watch(Data::Dataset *dataset);

    int cellBlock(const PivotGroup *row, const PivotGroup *column) const;

    QList<PivotField *> m_fields;
    QList<PivotField *> m_rowFields;
    QList<PivotField *> m_columnFields;
    QList<PivotField *> m_dataFields;
    QPointer<Data::DataSource> m_source;
    QPointer<Data::Dataset> m_watched;
    QList<QMetaObject::Connection> m_datasetConnections;
    QString m_prefilter;
    QString m_prefilterError;

    std::deque<PivotGroup> m_rowGroups;    // the root first
    std::deque<PivotGroup> m_columnGroups; // the root first
    QHash<quint64, int> m_cellIndex;       // (row group id, column group id) -> block in m_cells
    std::vector<PivotSummary> m_cells;     // one summary per data field in each block
    std::vector<QVariant> m_customValues;  // beside m_cells, for custom summaries
    qint64 m_sourceRows = 0;               // rows that passed the filters

    QSet<QString> m_collapsedRows;
    QSet<QString> m_collapsedColumns;
    PivotLayout m_layout;

    int m_updateCount = 0;
    bool m_dirty = true;
    QTimer m_rebuildTimer;
};

} // namespace Ui
