/*
 * Keeps a button's text and its menu of ticks in step with one field. A data change runs
 * showValue, which turns the field's text into ticks; a tick by the user runs userTicked, which
 * collects the ticks and writes the field. The flag m_showing separates the two directions, so
 * that ticks set from the record are not written back to it.
 */
#include "MasterData/Editors/Base/DBCheckComboBox.h"

#include <QMenu>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Tickets/Pricing/TaxList.h"

TDBCheckComboBox::TDBCheckComboBox(Data::DataSource *source, const QString &fieldName, QWidget *parent)
    : QToolButton(parent), m_source(source), m_fieldName(fieldName), m_menu(new QMenu(this))
{
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMenu(m_menu);
    connect(source, &Data::DataSource::dataChange, this, [this](Data::DataSource *, Data::Field *field) {
        // A null field stands for a change of the record as a whole, so the ticks are read again
        // then too.
        if (!field || field->fieldName() == m_fieldName)
            showValue();
    });
    showValue();
}

void TDBCheckComboBox::setItem(Ui::EditRepositoryItem *item)
{
    m_item = item;
    showValue();
}

void TDBCheckComboBox::showValue()
{
    m_showing = true;
    Data::Dataset *dataset = m_source ? m_source->dataSet() : nullptr;
    const Data::Field *field = dataset && dataset->isActive() ? dataset->findField(m_fieldName) : nullptr;
    const QStringList ticked = field ? TaxList::Entries(field->asString()) : QStringList();
    QStringList descriptions;
    if (m_item)
        for (const Ui::EditRepositoryItem::CheckItem &check : std::as_const(m_item->checkItems))
            descriptions << check.description;
    QStringList shown;
    for (const QAction *action : m_menu->actions())
        shown << action->text();
    // A tick that writes the field comes back here from inside the action's own signal: the
    // actions stay and only their ticks change.
    if (shown != descriptions) {
        m_menu->clear();
        for (const QString &description : std::as_const(descriptions)) {
            QAction *action = m_menu->addAction(description);
            action->setCheckable(true);
            connect(action, &QAction::toggled, this, &TDBCheckComboBox::userTicked);
        }
    }
    // setChecked emits toggled for a tick that changes, and that calls userTicked; m_showing is
    // still true here and turns the call away.
    for (QAction *action : m_menu->actions())
        action->setChecked(ticked.contains(action->text()));
    const QString empty = m_item && !m_item->emptySelectionText.isEmpty() ? m_item->emptySelectionText : QStringLiteral("None");
    setText(ticked.isEmpty() ? empty : ticked.join(QStringLiteral(", ")));
    m_showing = false;
}

void TDBCheckComboBox::userTicked()
{
    Data::Dataset *dataset = m_source ? m_source->dataSet() : nullptr;
    if (m_showing || !m_item || !dataset || !dataset->isActive() || !dataset->findField(m_fieldName))
        return;
    // Places in the menu serve as places in checkItems, since showValue adds the actions in that
    // order: with the first and third of three ticked, the list is 0, 2.
    QList<int> ticked;
    const QList<QAction *> actions = m_menu->actions();
    for (int index = 0; index < actions.size(); ++index)
        if (actions.at(index)->isChecked())
            ticked << index;
    // A row already being edited or inserted takes the value directly; in Browse an empty dataset
    // has no row to edit.
    if (dataset->state() == Data::DatasetState::Browse) {
        if (dataset->isEmpty())
            return;
        dataset->edit();
    }
    dataset->fieldByName(m_fieldName)->setValue(Ui::EditRepositoryItem::CheckedItemsValue(m_item->checkItems, ticked));
}
