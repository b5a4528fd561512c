// The lookups of a weighed-in load and its containers window.
#include <QAction>
#include <QComboBox>

#include "Grids/InitQGridTickets.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Tickets/Data/Writing/ContainerStorage.h"
#include "Tickets/Data/DMWeighedIn.h"
#include "Tickets/Data/Dialogs/DetailGridDialog.h"
#include "Tickets/Data/Reactions/TicketMasterData.h"

// ActionContainerEdit must exist before this runs, and DMTruck must be set if it is to be used at
// all: the last lines connect the action and take the truck and trailer lists from DMTruck, so one
// assigned later would leave those lookups without a source.
void TDMWeighedIn::createEditRepository()
{
    using Item = Ui::EditRepositoryItem;
    cxEditRepositoryWeighedIn = new Ui::EditRepository(this);
    cxEditRepositoryWeighedIn->setObjectName(QStringLiteral("cxEditRepositoryWeighedIn"));
    // Truck and trailer lookups share this set-up because their lists are alike keyed by truck_id;
    // which column of the load receives the chosen key is settled in the change handlers, not
    // here.
    const auto lookup = [this](const char *name, std::initializer_list<const char *> columns) {
        Item *item = cxEditRepositoryWeighedIn->createItem(Item::Kind::LookupComboBox, QString::fromLatin1(name));
        item->keyFieldNames = QStringLiteral("truck_id");
        for (const char *column : columns)
            item->listColumns.append(Item::ListColumn{QString::fromLatin1(column)});
        item->listStyle = Item::ListStyle::Edit;
        item->immediatePost = true;
        item->dropDownSizeable = true;
        item->dropDownAutoSize = true;
        return item;
    };
    cxEditRepositoryWeighedInLookupComboBoxTruckID =
        lookup("cxEditRepositoryWeighedInLookupComboBoxTruckID", {"truck_id", "vehicle_licence", "driver", "owner", "description", "total_tare", "allowed"});
    cxEditRepositoryWeighedInLookupComboBoxTrailer1 =
        lookup("cxEditRepositoryWeighedInLookupComboBoxTrailer1", {"truck_id", "vehicle_licence", "owner", "description", "tare"});
    cxEditRepositoryWeighedInLookupComboBoxTrailer2 =
        lookup("cxEditRepositoryWeighedInLookupComboBoxTrailer2", {"truck_id", "vehicle_licence", "owner", "description", "tare"});
    // The lists of the other lookups are the agricultural screen's, given by it.
    struct Lookup {
        const char *suffix;
        const char *key;
        // An initializer_list does not own its strings. The arrays behind it live as long as
        // `others`, so a Lookup must not be kept beyond this method.
        std::initializer_list<const char *> columns;
        Item::ListStyle style;
        bool sizeable;
    };
    // The suffix completes the item's object name: the first row makes
    // cxEditRepositoryWeighedInLookupComboBoxContractID.
    const Lookup others[] = {
        {"ContractID", "contract_id", {"contract_id", "internal_contract_id", "purchase_order", "description"}, Item::ListStyle::Edit, true},
        {"CustomerID", "customer_id", {"customer_id", "name"}, Item::ListStyle::Edit, true},
        {"ItemID", "item", {"item", "material_code", "description", "source", "ticket_unit"}, Item::ListStyle::Edit, true},
        {"MaterialCode", "material_code", {"material_code", "description", "source", "ticket_unit"}, Item::ListStyle::Edit, true},
        {"PlacedAt", "description", {"description"}, Item::ListStyle::Edit, true},
        {"Station", "description", {"description"}, Item::ListStyle::Edit, true},
        {"WeighedBy", "weighed_by", {"weighed_by"}, Item::ListStyle::Edit, true},
        {"ZoneID", "zone", {"zone"}, Item::ListStyle::Fixed, true},
        {"Source", "source", {"source"}, Item::ListStyle::Edit, false},
    };
    for (const Lookup &other : others) {
        Item *item = cxEditRepositoryWeighedIn->createItem(Item::Kind::LookupComboBox,
                                                           QStringLiteral("cxEditRepositoryWeighedInLookupComboBox") + QLatin1String(other.suffix));
        item->keyFieldNames = QString::fromLatin1(other.key);
        // A list of one column, such as PlacedAt, passes false here and gets no grid lines below;
        // CustomerID, with two columns, passes true for both.
        for (const char *column : other.columns)
            item->listColumns.append(Item::ListColumn{QString::fromLatin1(column), 0, 0, other.columns.size() > 1});
        item->listStyle = other.style;
        item->immediatePost = true;
        item->dropDownSizeable = other.sizeable;
        item->gridLines = other.columns.size() > 1;
    }
    Item *manual = cxEditRepositoryWeighedIn->createItem(Item::Kind::CheckBox, QStringLiteral("cxEditRepositoryWeighedInCheckBoxManualWt"));
    manual->valueChecked = 1;
    manual->valueUnchecked = 0;
    cxEditRepositoryWeighedIn->createItem(Item::Kind::Image, QStringLiteral("cxEditRepositoryWeighedInImageAttachment"))->immediatePost = true;
    for (const char *tare : {"cxEditRepositoryWeighedInTextEditTare", "cxEditRepositoryWeighedInTextEditTareTrailer1",
                             "cxEditRepositoryWeighedInTextEditTareTrailer2"})
        cxEditRepositoryWeighedIn->createItem(Item::Kind::MaskEdit, QString::fromLatin1(tare));
    // DMTruck is null when the lists could not be had; tareFollows treats a lookup without a list
    // source like a key that is not listed.
    if (DMTruck) {
        cxEditRepositoryWeighedInLookupComboBoxTruckID->listSource = DMTruck->Trucks;
        cxEditRepositoryWeighedInLookupComboBoxTrailer1->listSource = DMTruck->Trailer1;
        cxEditRepositoryWeighedInLookupComboBoxTrailer2->listSource = DMTruck->Trailer2;
    }
    connect(cxEditRepositoryWeighedInLookupComboBoxTruckID, &Item::change, this,
            &TDMWeighedIn::cxEditRepositoryWeighedInLookupComboBoxTruckIDPropertiesChange);
    connect(cxEditRepositoryWeighedInLookupComboBoxTrailer1, &Item::change, this,
            &TDMWeighedIn::cxEditRepositoryWeighedInLookupComboBoxTrailer1PropertiesChange);
    connect(cxEditRepositoryWeighedInLookupComboBoxTrailer2, &Item::change, this,
            &TDMWeighedIn::cxEditRepositoryWeighedInLookupComboBoxTrailer2PropertiesChange);
    connect(ActionContainerEdit, &QAction::triggered, this, &TDMWeighedIn::ActionContainerEditExecute);
}

// Only the operator's own choice counts: a value set by code, or while the list is browsing,
// changes no tare.
void TDMWeighedIn::tareFollows(QWidget *sender, Ui::EditRepositoryItem *item, const char *keyColumn, const char *tareColumn)
{
    auto *editor = qobject_cast<QComboBox *>(sender);
    const Data::DatasetState state = QueryWeighedIn->state();
    // Focus tells the operator's choice from a value set by code, and the state test keeps the
    // handler from writing to a row that is not being edited.
    if (!editor || (state != Data::DatasetState::Edit && state != Data::DatasetState::Insert) || !editor->hasFocus())
        return;
    const QString key = editor->currentText();
    Data::Field *chosen = QueryWeighedIn->fieldByName(QString::fromLatin1(keyColumn));
    // The key goes into the row before the list is searched, so a truck that is not listed is
    // still stored. An equal key is not written again.
    if (chosen->asString() != key)
        chosen->setAsString(key);
    Data::Field *tare = QueryWeighedIn->fieldByName(QString::fromLatin1(tareColumn));
    Data::Dataset *list = item->listSource ? item->listSource->dataSet() : nullptr;
    const QVariant listed = list && list->isActive() ? list->lookup(QStringLiteral("truck_id"), key, QStringLiteral("tare")) : QVariant();
    // A second lookup is needed because an empty tare alone does not tell a listed truck without a
    // tare from a truck that is not listed. Asking for truck_id itself settles it: a valid answer
    // means the row exists.
    const bool found = list && list->isActive() && list->lookup(QStringLiteral("truck_id"), key, QStringLiteral("truck_id")).isValid();
    // An unlisted key must not keep the tare of the truck chosen before it. With T1 at 8000 in the
    // row, changing to an unlisted T9 empties the tare.
    if (!found) {
        if (!tare->isNull())
            tare->clear();
        return;
    }
    // The null tests come first so that an empty tare is never compared with a number: an empty
    // tare and a listed 0 writes the 0. When both are 8000 nothing is written, and a listed truck
    // without a tare passes its null on to the row.
    if (tare->isNull() || listed.isNull() || tare->value() != listed)
        tare->setValue(listed);
}

void TDMWeighedIn::cxEditRepositoryWeighedInLookupComboBoxTruckIDPropertiesChange(QWidget *sender)
{
    // The drop-down shows total_tare, but the value copied into the row is the list's tare column.
    tareFollows(sender, cxEditRepositoryWeighedInLookupComboBoxTruckID, "truck_id", "tare");
}

void TDMWeighedIn::cxEditRepositoryWeighedInLookupComboBoxTrailer1PropertiesChange(QWidget *sender)
{
    // The key is looked up as truck_id in the trailer list but stored in the load's trailer_1,
    // with its tare in trailer_1_tare.
    tareFollows(sender, cxEditRepositoryWeighedInLookupComboBoxTrailer1, "trailer_1", "trailer_1_tare");
}

void TDMWeighedIn::cxEditRepositoryWeighedInLookupComboBoxTrailer2PropertiesChange(QWidget *sender)
{
    tareFollows(sender, cxEditRepositoryWeighedInLookupComboBoxTrailer2, "trailer_2", "trailer_2_tare");
}

// Works in three steps: the XML of container_data is unpacked into the memory table, the window
// edits that table, and the whole table is packed into XML again. The load's own row is not
// touched by the window.
void TDMWeighedIn::ActionContainerEditExecute()
{
    if (!QueryWeighedIn->isActive() || QueryWeighedIn->isEmpty())
        return;
    Data::Field *data = QueryWeighedIn->fieldByName(QStringLiteral("container_data"));
    // The write at the end of the method needs the field writable.
    data->setReadOnly(false);
    const QByteArray xml = data->asBytes();
    if (xml.isEmpty())
        return;
    // Rows left from the load edited before are removed first, so that they cannot end up in this
    // load's containers.
    if (FDMemTableWeighedInContainer->isActive() && !FDMemTableWeighedInContainer->isEmpty())
        FDMemTableWeighedInContainer->emptyDataSet();
    ContainerStorage::Load(*FDMemTableWeighedInContainer, xml);
    TDetailGridWindow window{QStringLiteral("Containers"), QStringLiteral("FDMemTableWeighedInContainer")};
    window.fixedSize = QSize(800, 600);
    // The window is modal, so the lines below run after it has closed and see the edited rows. No
    // result comes back: the containers are written to the row however the window was closed.
    ShowDetailGridDialog(this, window, DataSourceWeighedInContainer, InitQGridTicketContainer);
    // A row already in edit or insert state takes the value as it is; one being browsed has to be
    // put into edit first.
    if (QueryWeighedIn->state() == Data::DatasetState::Browse)
        QueryWeighedIn->edit();
    data->setValue(ContainerStorage::ToXml(*FDMemTableWeighedInContainer));
}
