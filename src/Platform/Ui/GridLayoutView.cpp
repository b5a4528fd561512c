/*
 * Shows the current record of a data source as a form of captioned labels, one row for each
 * visible item, or hands the work to a GridLayoutRecordRow in single-row mode. Changes to the
 * items or the source end in rebuild(), which makes the form's rows anew and then fills them
 * through refreshValues(). A dataChange of the source takes the shorter path and rewrites the
 * texts alone. beginUpdate() and endUpdate() bracket several changes so that the rows are made
 * once.
 */
#include "Platform/Ui/GridLayoutView.h"

#include <QFormLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "Platform/Data/DataSource.h"
#include "Platform/Data/Dataset.h"
#include "Platform/Ui/DBNavigator.h"
#include "Platform/Ui/GridLayoutRecordRow.h"
#include "Platform/Ui/GridTableView.h"

namespace Ui {

GridLayoutView::GridLayoutView(Kind kind, QWidget *parent)
    : QWidget(parent), findPanelDisplayMode(GridFindPanelDisplayMode::Never), m_kind(kind)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_card = new QWidget(m_scroll);
    m_form = new QFormLayout(m_card);
    m_form->setLabelAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_scroll->setWidget(m_card);
    layout->addWidget(m_scroll, 1);
    m_navigator = new DBNavigator(this);
    layout->addWidget(m_navigator);
}

GridColumn *GridLayoutView::createItem()
{
    auto *item = new GridColumn(this);
    m_items << item;
    rebuild();
    return item;
}

GridColumn *GridLayoutView::findItemByFieldName(const QString &fieldName) const
{
    for (GridColumn *item : m_items)
        if (item->fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return item;
    return nullptr;
}

void GridLayoutView::clearItems()
{
    qDeleteAll(m_items);
    m_items.clear();
    rebuild();
}

void GridLayoutView::itemsChanged()
{
    rebuild();
}

void GridLayoutView::beginUpdate()
{
    ++m_updateCount;
}

void GridLayoutView::endUpdate()
{
    // A call without a beginUpdate() finds the count at 0 and does nothing; of nested pairs, the
    // outermost one rebuilds.
    if (m_updateCount > 0 && --m_updateCount == 0)
        rebuild();
}

void GridLayoutView::setDataSource(Data::DataSource *source)
{
    // The earlier source is let go first, or its changes would go on refreshing a view that shows
    // another.
    if (m_sourceConnection)
        disconnect(m_sourceConnection);
    m_source = source;
    m_navigator->setDataSource(source);
    if (m_recordRow)
        m_recordRow->setDataSource(source);
    if (source)
        m_sourceConnection = connect(source, &Data::DataSource::dataChange, this, [this] { refreshValues(); });
    rebuild();
}

void GridLayoutView::setSingleRow(bool on)
{
    if (on == isSingleRow())
        return;
    if (on) {
        m_recordRow = new GridLayoutRecordRow(this);
        m_recordRow->setDataSource(m_source);
        // The constructor sets a QVBoxLayout, so the cast holds.
        static_cast<QVBoxLayout *>(layout())->insertWidget(0, m_recordRow, 1);
    } else {
        delete m_recordRow;
        m_recordRow = nullptr;
    }
    m_scroll->setVisible(!on);
    m_navigator->setVisible(!on);
    rebuild();
}

Data::Dataset *GridLayoutView::dataSet() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

void GridLayoutView::rebuild()
{
    if (m_updateCount > 0)
        return;
    if (m_recordRow)
        m_recordRow->itemsChanged();
    // removeRow() deletes the caption and the value label with the row, so no pointer to a label
    // may outlive a rebuild; refreshValues() looks the labels up by row.
    while (m_form->rowCount() > 0)
        m_form->removeRow(0);
    Data::Dataset *dataset = dataSet();
    for (GridColumn *item : m_items) {
        if (!item->visible)
            continue;
        const Data::Field *field = dataset && dataset->isActive() ? dataset->findField(item->fieldName) : nullptr;
        item->m_fieldCaption = field ? field->displayLabel() : QString();
        auto *value = new QLabel(m_card);
        value->setObjectName(item->objectName());
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setMinimumWidth(minValueWidth);
        m_form->addRow(item->shownCaption() + QLatin1Char(':'), value);
    }
    refreshValues();
}

void GridLayoutView::refreshValues()
{
    Data::Dataset *dataset = dataSet();
    // Counts visible items alone, as rebuild() added them: with A, a hidden B and C, A has row 0
    // and C row 1. After a change of an item's visible flag, itemsChanged() must run before the
    // next refresh.
    int row = 0;
    for (GridColumn *item : m_items) {
        if (!item->visible)
            continue;
        auto *label = qobject_cast<QLabel *>(m_form->itemAt(row++, QFormLayout::FieldRole)->widget());
        // An active dataset without records still has its fields, but no record to read: the
        // values go blank while the captions stay.
        const Data::Field *field = dataset && dataset->isActive() && !dataset->isEmpty() ? dataset->findField(item->fieldName) : nullptr;
        if (label)
            label->setText(field ? field->displayText() : QString());
    }
}

void GridLayoutView::applyBestFit()
{
    m_card->adjustSize();
}

} // namespace Ui
