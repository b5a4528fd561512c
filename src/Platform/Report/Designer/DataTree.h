#pragma once

#include <QTreeWidget>
#include <utility>
#include <vector>

namespace Report {

class ReportEngine;

// The report's datasets and their fields; a field dragged from here onto a band becomes a text
// object bound to it.
class DataTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit DataTree(QWidget *parent = nullptr);

    // The datasets the report has (by the names layouts use, with their fields), else those the
    // layout names, without fields.
    void fill(const ReportEngine *engine, const QStringList &layoutDatasets);
    const std::vector<std::pair<QString, QStringList>> &datasets() const { return m_datasets; }
    // What a drag of the item carries; none for a dataset.
    QMimeData *fieldData(QTreeWidgetItem *item) const;

protected:
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override;

private:
    std::vector<std::pair<QString, QStringList>> m_datasets;
};

} // namespace Report
