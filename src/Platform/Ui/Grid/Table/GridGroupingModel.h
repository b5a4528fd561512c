#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>
#include <vector>

namespace Data {
class DatasetModel;
}

namespace Ui {

class GridColumn;
class GridTableView;

// The rows a grid table view shows over its dataset model: the dataset's rows that pass the
// view's filter and find text, in the view's order, under group rows for the grouped columns
// (only expanded groups show their rows). Without order, grouping and filter the rows are the
// dataset's own, one to one, and follow its changes row by row.
class GridGroupingModel : public QAbstractTableModel {
    Q_OBJECT
public:
    GridGroupingModel(GridTableView *view, Data::DatasetModel *source);

    // Builds the rows again after a change of order, grouping, filter or data.
    void rebuild();
    bool isIdentity() const { return m_identity; }

    bool isGroupRow(int row) const;
    int groupLevel(int row) const;
    int sourceRow(int row) const; // -1 for a group row
    int rowOfSource(int sourceRow) const;
    QString groupText(int row) const;
    // The dataset rows of a group row's group that pass, in view order (open or closed).
    QList<int> groupRecords(int row) const;
    const std::vector<int> &passingRecords() const; // in view order
    int passingCount() const;

    void setExpanded(int row, bool expanded);
    bool isExpanded(int row) const;
    void setAllExpanded(bool expanded);
    // Opens the closed groups that hold a passing record (the rows are built again after);
    // false when none was closed or the record does not pass.
    bool openGroupsOf(int record);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool submit() override;
    void revert() override;

private:
    struct Group {
        int level = 0;
        int parent = -1;
        int begin = 0; // range in m_sorted
        int end = 0;
        QString key;   // the path of group values, which keeps a group's expansion across rebuilds
        QString text;
        std::vector<int> children;
    };
    struct Entry {
        int source = -1; // a data row
        int group = -1;  // a group row
    };

    void connectSource();
    void collectPassing();
    void sortPassing();
    void buildGroups();
    void buildEntries();
    void appendGroupEntries(int group);
    QString groupValueText(int level, int record) const;
    QString groupShownText(int level, int record, const QString &value) const;
    QModelIndex sourceIndex(const QModelIndex &index) const;
    // The cell of a column that shows an expression over the row's fields.
    QVariant expressionData(int row, const GridColumn *column, int role) const;

    GridTableView *m_view;
    Data::DatasetModel *m_source;
    bool m_identity = true;
    bool m_rebuilding = false;
    std::vector<int> m_sorted;
    std::vector<Group> m_groups;
    std::vector<int> m_topGroups;
    std::vector<Entry> m_entries;
    std::vector<int> m_sourceToEntry;
    QHash<QString, bool> m_expanded;
    bool m_defaultExpanded = false;
};

} // namespace Ui
