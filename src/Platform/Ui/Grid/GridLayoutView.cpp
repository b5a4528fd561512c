/*
 * Shows a dataset through a list of items: as a form of one record, as cards of several, or as an
 * image row, with a find panel and a navigator around them. Changes to the items end in rebuild(),
 * which makes the form's widgets anew and then fills them. After that the source's dataChange
 * refreshes the labels and its stateChange runs followState(), while editors follow their field
 * through their own FieldLink. Between beginUpdate() and endUpdate() rebuilds are held back, so
 * that many changes cost only one.
 */
#include "Platform/Ui/Grid/GridLayoutView.h"

#include <QCheckBox>
#include <QComboBox>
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
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/DataControls/FieldLink.h"
#include "Platform/Ui/Grid/FindPanel.h"
#include "Platform/Ui/Grid/GridLayoutRecordRow.h"
#include "Platform/Ui/Grid/GridRecordCards.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Layout/WholeRowsInView.h"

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
    // A record longer than the view scrolls by whole fields.
    WholeRowsInView::keep(m_scroll);
    m_card = new QWidget(m_scroll);
    auto *cardLayout = new QVBoxLayout(m_card);
    // The note and the form box share the card, and followState() shows one or the other.
    m_emptyNote = new QLabel(m_card);
    m_emptyNote->setObjectName(QStringLiteral("EmptyNote"));
    m_emptyNote->setWordWrap(true);
    m_emptyNote->setAlignment(Qt::AlignCenter);
    m_emptyNote->hide();
    cardLayout->addWidget(m_emptyNote);
    m_formBox = new QWidget(m_card);
    m_form = new QFormLayout(m_formBox);
    m_form->setContentsMargins(0, 0, 0, 0);
    cardLayout->addWidget(m_formBox);
    cardLayout->addStretch(1);
    m_form->setLabelAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_scroll->setWidget(m_card);
    m_records = new GridRecordCards(m_modes);
    // The order matters: setViewMode() picks the form as page 0 and the cards as page 1.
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
    // The new item is still blank here. A field name or caption set on it afterwards shows after
    // the next rebuild, through itemsChanged() or a surrounding beginUpdate() and endUpdate().
    rebuild();
    return item;
}

GridColumn *GridLayoutView::findItemByFieldName(const QString &fieldName) const
{
    // Letter case is ignored, the first match wins, and no match gives null.
    for (GridColumn *item : m_items)
        if (item->fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return item;
    return nullptr;
}

void GridLayoutView::clearItems()
{
    // The view owns its items, so pointers obtained from createItem() or findItemByFieldName() are
    // invalid from here on.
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
    // Calls nest: after two beginUpdate() calls only the second endUpdate() rebuilds. One call too
    // many finds the count at 0 and does nothing.
    if (m_updateCount > 0 && --m_updateCount == 0)
        rebuild();
}

QToolButton *GridLayoutView::addNavigatorCustomButton(const QString &hint, const QIcon &icon)
{
    auto *button = new QToolButton(this);
    // Custom buttons are numbered from 16 in the order they are added: the first is 16, the second
    // 17. The number is part of the object name and is what the click handler receives.
    const int index = 16 + int(m_customButtons.size());
    button->setObjectName(QStringLiteral("NavigatorCustomButton%1").arg(index));
    button->setToolTip(hint);
    button->setText(hint);
    button->setIcon(icon);
    button->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    connect(button, &QToolButton::clicked, this, [this, index] {
        bool handled = false;
        // Looked up at the click, so the handler may be set after the button was made.
        if (onNavigatorButtonClick)
            onNavigatorButtonClick(index, handled);
    });
    // Goes in before the stretch that ends the row. With the navigator and the stretch alone the
    // count is 2, so the first button lands at 1 and the next at 2, keeping them in order on the
    // left.
    m_navigatorRow->insertWidget(m_navigatorRow->count() - 1, button);
    m_customButtons << button;
    return button;
}

void GridLayoutView::setReadOnly(bool readOnly)
{
    using Button = DBNavigator::Button;
    // Done before the early return, so the buttons are set even when the flag already has this
    // value.
    for (Button button : {Button::Insert, Button::Delete, Button::Edit, Button::Post, Button::Cancel, Button::Refresh, Button::SaveBookmark,
                          Button::GotoBookmark, Button::Filter, Button::Append})
        m_navigator->setButtonVisible(button, !readOnly);
    if (readOnly == m_readOnly)
        return;
    m_readOnly = readOnly;
    // makeItemWidget() chooses between label and editor by this flag, so the widgets have to be
    // made again.
    rebuild();
}

void GridLayoutView::setViewMode(ViewMode mode)
{
    m_viewMode = mode;
    m_modes->setCurrentIndex(mode == ViewMode::SingleRecord ? 0 : 1);
    // Indexed by the number of the mode: it needs one entry for each ViewMode, in the order of
    // that enum. A mode added or moved there must be added or moved here too.
    static const GridRecordCards::Arrangement arrangements[] = {
        GridRecordCards::Arrangement::SingleRow,   GridRecordCards::Arrangement::SingleRow,   GridRecordCards::Arrangement::MultiRow,
        GridRecordCards::Arrangement::SingleColumn, GridRecordCards::Arrangement::MultiColumn, GridRecordCards::Arrangement::Carousel};
    m_records->setArrangement(arrangements[int(mode)]);
}

void GridLayoutView::setScrollBars(int scrollBars)
{
    // Bit 1 governs the horizontal bar. A value of 2, for example, leaves that bar off and turns
    // on the second policy handed to the cards.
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
    // The form shows just the focused record, so that one is also its top record.
    return m_viewMode == ViewMode::SingleRecord ? focusedRecordIndex() : m_records->topRecordIndex();
}

int GridLayoutView::focusedRecordIndex() const
{
    return m_records->focusedRecordIndex();
}

void GridLayoutView::focusTopRecord()
{
    const int top = topRecordIndex();
    // A negative index means there is no record to go to. In single-record mode both indexes are
    // equal, so nothing happens.
    if (top >= 0 && top != focusedRecordIndex())
        m_records->focusRecord(top);
}

bool GridLayoutView::isFindPanelVisible() const
{
    // Asks for the panel's own state: isVisible() would be false as well while the window around
    // it is not shown.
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
    // Clearing the text emits textChanged, which takes the highlight off the cards. Hiding alone
    // would leave them marked with no search text in sight.
    m_findEdit->clear();
    m_findPanel->hide();
    emit findPanelVisibilityChanged(false);
}

void GridLayoutView::refreshCards()
{
    QList<GridRecordCards::Item> cards;
    // Hidden items get no card line, and an item without a caption is headed by its field name.
    for (const GridColumn *item : m_items)
        if (item->visible)
            cards << GridRecordCards::Item{item->fieldName, item->caption.isEmpty() ? item->fieldName : item->caption, item->findPanelSearch};
    m_records->setItems(cards);
}

void GridLayoutView::setDataSource(Data::DataSource *source)
{
    // Both connections of the former source are cut, here and below, or its changes would go on
    // refreshing this view. A null source is allowed: the form then consists of empty labels.
    if (m_sourceConnection)
        disconnect(m_sourceConnection);
    m_source = source;
    m_navigator->setDataSource(source);
    if (m_recordRow)
        m_recordRow->setDataSource(source);
    m_navigator->setInfoPanelVisible(navigatorInfoPanel);
    m_records->setDataSet(source ? source->dataSet() : nullptr);
    if (m_stateConnection)
        disconnect(m_stateConnection);
    if (source) {
        m_sourceConnection = connect(source, &Data::DataSource::dataChange, this, [this] { refreshValues(); });
        m_stateConnection = connect(source, &Data::DataSource::stateChange, this, [this] { followState(); });
    }
    rebuild();
}

void GridLayoutView::setImageRow(bool on)
{
    if (on == isImageRow())
        return;
    if (on) {
        m_recordRow = new GridLayoutRecordRow(this);
        // A row made now has missed earlier setDataSource() calls, so it is given the current
        // source.
        m_recordRow->setDataSource(m_source);
        // The cast relies on the constructor having installed a QVBoxLayout. The row goes on top,
        // above the find panel.
        static_cast<QVBoxLayout *>(layout())->insertWidget(0, m_recordRow, 1);
    } else {
        delete m_recordRow;
        // Must be null before the rebuild below, which would otherwise call into the deleted row.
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
    // removeRow() deletes the label and the value widget of the row, so the pointers in
    // m_itemWidgets dangle until the list is cleared just after. Nothing that reads the list may
    // come in between.
    while (m_form->rowCount() > 0)
        m_form->removeRow(0);
    m_itemWidgets.clear();
    Data::Dataset *dataset = dataSet();
    for (GridColumn *item : m_items) {
        if (!item->visible)
            continue;
        const Data::Field *field = dataset && dataset->isActive() ? dataset->findField(item->fieldName) : nullptr;
        // Set anew on each rebuild, and emptied without an open dataset or a matching field, so no
        // label of an earlier dataset remains.
        item->m_fieldCaption = field ? field->displayLabel() : QString();
        QWidget *value = makeItemWidget(item);
        value->setObjectName(item->objectName());
        value->setMinimumWidth(minValueWidth);
        m_itemWidgets.append({item, value});
        m_form->addRow(item->shownCaption() + QLatin1Char(':'), value);
    }
    refreshValues();
    followState();
}

QWidget *GridLayoutView::makeItemWidget(GridColumn *item)
{
    // An item gets an editor only when all of this holds; otherwise a label shows its display
    // text. Images and progress bars are therefore never edited in the form, and neither is an
    // item without a field name.
    const bool editable = !m_readOnly && m_source && item->properties.editing && !item->fieldName.isEmpty()
                          && item->properties.editClass != EditPropertiesClass::Image
                          && item->properties.editClass != EditPropertiesClass::ProgressBar;
    if (!editable) {
        auto *label = new QLabel(m_formBox);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return label;
    }
    QWidget *editor = nullptr;
    // A repository item decides first, whatever the edit class says. Without one, check boxes get
    // their own widget and the rest a line edit.
    if (item->repositoryItem)
        editor = item->repositoryItem->createEditor(m_formBox);
    else if (item->properties.editClass == EditPropertiesClass::CheckBox)
        editor = new QCheckBox(m_formBox);
    else
        editor = new QLineEdit(m_formBox);
    // What is typed goes into the row; the navigator's Post (or the editor's save) stores it.
    auto *link = new FieldLink(editor, m_source, item->fieldName, false);
    // Asks the widget and not the edit class, so a check box made by a repository item gets its
    // checked and unchecked values too.
    if (qobject_cast<QCheckBox *>(editor))
        link->setCheckValues(item->checkedValue(), item->uncheckedValue());
    // A combo box from a repository item is bound as a lookup; other editors just hand that item
    // to their link.
    if (auto *combo = qobject_cast<QComboBox *>(editor); combo && item->repositoryItem)
        BindLookupItem(combo, link, item->repositoryItem);
    else if (item->repositoryItem)
        link->setRepositoryItem(item->repositoryItem);
    return editor;
}

void GridLayoutView::followState()
{
    Data::Dataset *dataset = dataSet();
    const bool inserting = dataset && dataset->state() == Data::DatasetState::Insert;
    // The note stands in for the form only when the open dataset has no rows and the user could
    // add one. Once an insert starts the form must come back, since the first record is typed
    // there. A view that is read-only or has no items keeps its form.
    const bool none = !m_readOnly && dataset && dataset->isActive() && dataset->isEmpty() && !inserting
                      && !m_items.isEmpty();
    m_emptyNote->setText(emptyText.isEmpty() ? tr("None yet. Click New (Insert) on the bar below to add one.") : emptyText);
    m_emptyNote->setVisible(none);
    m_formBox->setVisible(!none);
    // Acts only on the step into inserting. refreshValues() calls this method on each data change,
    // so without the remembered state the focus would jump back to the first field while the user
    // fills in the others.
    if (inserting && !m_wasInserting) {
        // Items are tried in form order, and the first widget that takes the focus and is not a
        // label gets it.
        for (const auto &[item, widget] : std::as_const(m_itemWidgets))
            if (widget->focusPolicy() != Qt::NoFocus && !qobject_cast<QLabel *>(widget)) {
                widget->setFocus();
                // A value the new row starts with (the customer's name) is replaced by what is
                // typed; the row's defaults come in after its state changes, so select then.
                if (auto *line = qobject_cast<QLineEdit *>(widget))
                    QMetaObject::invokeMethod(line, &QLineEdit::selectAll, Qt::QueuedConnection);
                break;
            }
    }
    m_wasInserting = inserting;
}

void GridLayoutView::refreshValues()
{
    Data::Dataset *dataset = dataSet();
    const bool hasRow = dataset && dataset->isActive() && !dataset->isEmpty();
    for (const auto &[item, widget] : std::as_const(m_itemWidgets)) {
        auto *label = qobject_cast<QLabel *>(widget);
        if (!label)
            continue; // an editor follows its field itself
        // Without a current row the field is null and the text is emptied, so values of the former
        // record do not linger.
        const Data::Field *field = hasRow ? dataset->findField(item->fieldName) : nullptr;
        label->setText(field ? field->displayText() : QString());
    }
    // A data change can empty the dataset or fill it, so the choice between note and form is made
    // again.
    followState();
}

void GridLayoutView::applyBestFit()
{
    // Brings the card to the size its contents ask for; the scroll area, being widget-resizable,
    // can still size it again when it is resized.
    m_card->adjustSize();
}

} // namespace Ui
