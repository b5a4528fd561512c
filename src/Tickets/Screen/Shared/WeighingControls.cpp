/*
 * Makes and binds header controls for weighing screens, so that their sizes, names and wiring
 * agree. Each control is created under the given parent, which owns it, and gets its object name
 * at once. BindTicketLookup then joins a finished combo to its list through the link and, where
 * there is an editor item, to the ticket field.
 */
#include "Tickets/Screen/Shared/WeighingControls.h"

#include <QComboBox>
#include <QLabel>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/DataControls/FieldLink.h"
#include "Platform/Ui/Controls/Gauge.h"
#include "Platform/Ui/Controls/WidthForValue.h"
#include "Platform/Ui/Controls/WrappedHeight.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"

QComboBox *MakeLookupCombo(const char *name, QWidget *parent)
{
    auto *combo = Named(new QComboBox(parent), name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMinimumWidth(96);
    // Sized for 8 characters rather than for the longest entry, so a long list does not widen the
    // header.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(8);
    // The site's long truck, customer and material ids and driver names read whole.
    Ui::WidthForValue::keep(combo);
    return combo;
}

QLabel *MakeDescriptionLabel(const char *name, QWidget *parent)
{
    auto *label = Named(new QLabel(parent), name);
    label->setWordWrap(true);
    Ui::WrappedHeight::keep(label);
    return label;
}

Ui::GaugeScale *MakeWeightGauge(Ui::GaugeControl *&gauge, QWidget *parent)
{
    gauge = Named(new Ui::GaugeControl(parent), "dxGaugeControl1");
    gauge->setMinimumSize(300, 90);
    Ui::GaugeScale *digits = gauge->addScale(Ui::GaugeScaleKind::Digital);
    digits->setObjectName(QStringLiteral("dxGaugeControl1DigitalScale1"));
    digits->setDigitCount(6);
    digits->setDisplayMode(Ui::DigitalDisplayMode::Segment7);
    digits->setStyleName(QStringLiteral("Classic"));
    // The minus sign and five digits fill all six places.
    digits->setText(QStringLiteral("-88888"));
    return digits;
}

void BindTicketLookup(Ui::FieldLink *link, QComboBox *combo, Data::Dataset *list, const QString &key, Ui::EditRepositoryItem *item,
                      Data::DataSource *ticket, const QString &field)
{
    if (list)
        link->setLookup(list, key, key);
    if (!item)
        return;
    TDMTicketsPrint::SetLookupEditorBinding(combo, item, ticket, field);
    // The item is the connection's context, so the connection ends when either item or combo is
    // destroyed. A second call for the same combo and item would report each change twice.
    QObject::connect(combo, &QComboBox::currentTextChanged, item, [item, combo] { emit item->change(combo); });
}
