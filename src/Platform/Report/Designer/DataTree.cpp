/*
 * Lists datasets and their fields as a two-level tree and packs a dragged field for DesignerCanvas
 * to read. fill rebuilds m_datasets first and then the tree items from it, so the list and the
 * tree show the same names in the same order. A drag runs from mimeData through fieldData, which
 * tells a field from its dataset by whether the item has a parent.
 */
#include "Platform/Report/Designer/DataTree.h"

#include <QHeaderView>
#include <QMimeData>

#include "Platform/Report/Designer/DesignerCanvas.h"
#include "Platform/Report/Engine/ReportEngine.h"

namespace Report {

DataTree::DataTree(QWidget *parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("DataTree"));
    setHeaderLabel(tr("Data"));
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void DataTree::fill(const ReportEngine *engine, const QStringList &layoutDatasets)
{
    m_datasets.clear();
    if (engine)
        for (ReportDataset *dataset : engine->datasets()) {
            QStringList fields;
            // Aliases, where there are some, replace the real field names.
            if (!dataset->fieldAliases().isEmpty()) {
                for (const auto &[field, alias] : dataset->fieldAliases())
                    fields << alias;
            } else if (dataset->dataSet()) {
                for (const Data::Field *field : dataset->dataSet()->fields())
                    fields << field->fieldName();
            }
            m_datasets.emplace_back(dataset->userName(), fields);
        }
    // Testing against the growing list also drops names the layout repeats in another case; the
    // spelling met first stays.
    for (const QString &name : layoutDatasets)
        if (std::none_of(m_datasets.begin(), m_datasets.end(),
                         [&](const auto &d) { return d.first.compare(name, Qt::CaseInsensitive) == 0; }))
            m_datasets.emplace_back(name, QStringList());
    std::sort(m_datasets.begin(), m_datasets.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    clear();
    for (const auto &[name, fields] : m_datasets) {
        auto *top = new QTreeWidgetItem(this, {name});
        top->setFlags(Qt::ItemIsEnabled);
        for (const QString &field : fields) {
            auto *item = new QTreeWidgetItem(top, {field});
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
            item->setToolTip(0, tr("Drag onto a band: a text showing %1.\"%2\"").arg(name, field));
        }
    }
}

QMimeData *DataTree::fieldData(QTreeWidgetItem *item) const
{
    // A null result makes Qt start no drag.
    if (!item || !item->parent())
        return nullptr;
    auto *data = new QMimeData;
    const QString dataset = item->parent()->text(0), field = item->text(0);
    // DesignerCanvas::dropEvent splits this at the line break and wants exactly two parts.
    data->setData(DesignerCanvas::FieldMimeType(), (dataset + QLatin1Char('\n') + field).toUtf8());
    data->setText(QStringLiteral("[%1.\"%2\"]").arg(dataset, field));
    return data;
}

QMimeData *DataTree::mimeData(const QList<QTreeWidgetItem *> &items) const
{
    // Single selection means the first item is the whole drag.
    return items.isEmpty() ? nullptr : fieldData(items.front());
}

} // namespace Report
