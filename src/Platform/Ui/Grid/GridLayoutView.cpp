#include "Platform/Ui/Grid/GridLayoutView.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Grid/FindPanel.h"
#include "Platform/Ui/Grid/GridLayoutRecordRow.h"
#include "Platform/Ui/Grid/GridRecordCards.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"

namespace Ui {

GridLayoutView::GridLayoutView(Kind kind, QWidget *parent)
    : QWidget(parent), findPanelDisplayMode(GridFindPanelDisplayMode::Never), m_kind(kind)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const FindPanel find = MakeFindPanel(this);
    m_findPanel = find.panel;
    m_findEdit = find.edit;
    layout->addWidget(m_findPanel);
    connect(find.close, &QToolButton::clicked, this, &GridLayoutView::hideFindPanel);
    m_modes = new QStackedWidget(this);
    m_scroll = new QScrollArea(m_modes);
    m_scroll->setWidgetResizable(true);
    m_card = new QWidget(m_scroll);
    m_form = new QFormLayout(m_card);
    m_form->setLabelAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_scroll->setWidget(m_card);
    m_records = new GridRecordCards(m_modes);
    m_modes->addWidget(m_scroll);
    m_modes->addWidget(m_records);
    layout->addWidget(m_modes, 1);
    connect(m_findEdit, &QLineEdit::textChanged, m_records, &GridRecordCards::setHighlightText);
    m_navigatorRow = new QHBoxLayout;
    m_navigator = new DBNavigator(this);
    m_navigatorRow->addWidget(m_navigator);
    m_navigatorRow->addStretch(1);
    layout->addLayout(m_navigatorRow);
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
    if (m_updateCount > 0 && --m_updateCount == 0)
        rebuild();
}

QToolButton *GridLayoutView::addNavigatorCustomButton(const QString &hint, const QIcon &icon)
{
    auto *button = new QToolButton(this);
    const int index = 16 + int(m_customButtons.size());
    button->setObjectName(QStringLiteral("NavigatorCustomButton%1").arg(index));
    button->setToolTip(hint);
    button->setText(hint);
    button->setIcon(icon);
    button->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    connect(button, &QToolButton::clicked, this, [this, index] {
        bool handled = false;
        if (onNavigatorButtonClick)
            onNavigatorButtonClick(index, handled);
    });
    m_navigatorRow->insertWidget(m_navigatorRow->count() - 1, button);
    m_customButtons << button;
    return button;
}

void GridLayoutView::setReadOnly(bool readOnly)
{
    using Button = DBNavigator::Button;
    for (Button button : {Button::Insert, Button::Delete, Button::Edit, Button::Post, Button::Cancel, Button::Refresh, Button::SaveBookmark,
                          Button::GotoBookmark, Button::Filter, Button::Append})
        m_navigator->setButtonVisible(button, !readOnly);
}

void GridLayoutView::setViewMode(ViewMode mode)
{
    m_viewMode = mode;
    m_modes->setCurrentIndex(mode == ViewMode::SingleRecord ? 0 : 1);
    static const GridRecordCards::Arrangement arrangements[] = {
        GridRecordCards::Arrangement::SingleRow,   GridRecordCards::Arrangement::SingleRow,   GridRecordCards::Arrangement::MultiRow,
        GridRecordCards::Arrangement::SingleColumn, GridRecordCards::Arrangement::MultiColumn, GridRecordCards::Arrangement::Carousel};
    m_records->setArrangement(arrangements[int(mode)]);
}

void GridLayoutView::setScrollBars(int scrollBars)
{
    const auto policy = [scrollBars](int bit) { return (scrollBars & bit) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff; };
    m_records->setScrollBarPolicies(policy(1), policy(2));
    m_scroll->setHorizontalScrollBarPolicy(policy(1));
    // A single record taller than its room scrolls down to its last field, whatever bars the
    // views of several records have: its lower fields are never cut away unreachably.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void GridLayoutView::setCarouselOptions(int recordCount, int startScale, int endScale, int alphaLevel)
{
    m_records->setCarouselOptions(recordCount, startScale, endScale, alphaLevel);
}

int GridLayoutView::topRecordIndex() const
{
    return m_viewMode == ViewMode::SingleRecord ? focusedRecordIndex() : m_records->topRecordIndex();
}

int GridLayoutView::focusedRecordIndex() const
{
    return m_records->focusedRecordIndex();
}

void GridLayoutView::focusTopRecord()
{
    const int top = topRecordIndex();
    if (top >= 0 && top != focusedRecordIndex())
        m_records->focusRecord(top);
}

bool GridLayoutView::isFindPanelVisible() const
{
    return !m_findPanel->isHidden();
}

void GridLayoutView::showFindPanel()
{
    if (isFindPanelVisible())
        return;
    m_findPanel->show();
    m_findEdit->setFocus();
    emit findPanelVisibilityChanged(true);
}

void GridLayoutView::hideFindPanel()
{
    if (!isFindPanelVisible())
        return;
    m_findEdit->clear();
    m_findPanel->hide();
    emit findPanelVisibilityChanged(false);
}

void GridLayoutView::refreshCards()
{
    QList<GridRecordCards::Item> cards;
    for (const GridColumn *item : m_items)
        if (item->visible)
            cards << GridRecordCards::Item{item->fieldName, item->caption.isEmpty() ? item->fieldName : item->caption, item->findPanelSearch};
    m_records->setItems(cards);
}

void GridLayoutView::setDataSource(Data::DataSource *source)
{
    if (m_sourceConnection)
        disconnect(m_sourceConnection);
    m_source = source;
    m_navigator->setDataSource(source);
    if (m_recordRow)
        m_recordRow->setDataSource(source);
    m_navigator->setInfoPanelVisible(navigatorInfoPanel);
    m_records->setDataSet(source ? source->dataSet() : nullptr);
    if (source)
        m_sourceConnection = connect(source, &Data::DataSource::dataChange, this, [this] { refreshValues(); });
    rebuild();
}

void GridLayoutView::setImageRow(bool on)
{
    if (on == isImageRow())
        return;
    if (on) {
        m_recordRow = new GridLayoutRecordRow(this);
        m_recordRow->setDataSource(m_source);
        static_cast<QVBoxLayout *>(layout())->insertWidget(0, m_recordRow, 1);
    } else {
        delete m_recordRow;
        m_recordRow = nullptr;
    }
    m_modes->setVisible(!on);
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
    refreshCards();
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
    int row = 0;
    for (GridColumn *item : m_items) {
        if (!item->visible)
            continue;
        auto *label = qobject_cast<QLabel *>(m_form->itemAt(row++, QFormLayout::FieldRole)->widget());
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
