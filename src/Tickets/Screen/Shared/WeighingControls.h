#pragma once

#include <QString>

class QComboBox;
class QLabel;
class QWidget;

namespace Data {
class DataSource;
class Dataset;
}
namespace Ui {
class EditRepositoryItem;
class FieldLink;
class GaugeControl;
class GaugeScale;
}

// Controls that the weighing screens make alike.

template <typename T>
T *Named(T *object, const char *name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

// An editable lookup combo of the ticket header: narrow at least, wide where there is room (a
// screen must fit 1280 pixels with the navigation bar beside it), and at least as wide as the
// id or name it holds needs, up to the bound of Ui::WidthForValue.
QComboBox *MakeLookupCombo(const char *name, QWidget *parent);

// A label of the ticket header that shows what a lookup found (a customer's name, a material's
// description): a long one goes on in further lines rather than widening the screen.
QLabel *MakeDescriptionLabel(const char *name, QWidget *parent);

// The scale display: a six-digit seven-segment gauge ("dxGaugeControl1") showing "-88888" until
// a scale drives it; returns its digital scale ("dxGaugeControl1DigitalScale1").
Ui::GaugeScale *MakeWeightGauge(Ui::GaugeControl *&gauge, QWidget *parent);

// Binds a lookup combo to its ticket field: the list it offers (key shown) and, where the data
// module has an editor item for the field, that item, which learns from each change of the text
// whether it is one of the list.
void BindTicketLookup(Ui::FieldLink *link, QComboBox *combo, Data::Dataset *list, const QString &key, Ui::EditRepositoryItem *item,
                      Data::DataSource *ticket, const QString &field);
