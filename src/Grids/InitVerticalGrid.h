#pragma once

#include <QString>
#include <functional>

#include "Platform/Ui/VerticalGrid/VerticalGrid.h"

class QObject;
namespace Data {
class DataSource;
class Field;
} // namespace Data
namespace Ui {
class EditRepositoryItem;
}

// Every per-table inspector set-up function: the grid to fill, the component that owns the
// table's data source, and a text that most of them ignore.
using TInitVerticalGridProc = std::function<void(Ui::VerticalGrid *grid, QObject *owner, const QString &text)>;

// Row builders.
Ui::VerticalGridRow *AddCategoryRow(Ui::VerticalGrid *grid, const QString &caption);
Ui::VerticalGridRow *AddEditorRow(Ui::VerticalGrid *grid, Ui::VerticalGridRow *parent, Data::Field *field,
                                  Ui::EditPropertiesClass editClass);
// Null for a null field.
Ui::VerticalGridRow *AddCheckBoxRow(Ui::VerticalGrid *grid, Ui::VerticalGridRow *parent, Data::Field *field);
Ui::VerticalGridRow *AddImageRow(Ui::VerticalGrid *grid, Ui::VerticalGridRow *parent, Data::Field *field);

void ClearVerticalGrid(Ui::VerticalGrid *grid);
void SetVerticalGridStandardOptions(Ui::VerticalGrid *grid);
void HideVerticalGridNavigationButtons(Ui::VerticalGrid *grid);

// The generic inspector: one "General" category with a text row per visible field.
void InitVerticalGridFromFields(Ui::VerticalGrid *grid, Data::DataSource *dataSource);

// Per-table inspectors.
void InitVerticalGridCompanyInfo(Ui::VerticalGrid *grid, QObject *owner, const QString &text);
void InitVerticalGridVehicleType(Ui::VerticalGrid *grid, QObject *owner, const QString &text);
void InitVerticalGridMeasurementUnit(Ui::VerticalGrid *grid, QObject *owner, const QString &text);
// The owner is the truck module (a QObject of class TDMTruck).
void InitVerticalGridTruck(Ui::VerticalGrid *grid, QObject *owner, const QString &text);
void InitVerticalGridTrailer1(Ui::VerticalGrid *grid, QObject *owner, const QString &text);
void InitVerticalGridTrailer2(Ui::VerticalGrid *grid, QObject *owner, const QString &text);
// Owners recognised by class: TDMCustomer, TDMMaterial, TDMSource, TDMOrder.
void InitVerticalGridCustomer(Ui::VerticalGrid *grid, QObject *owner, const QString &text);
void InitVerticalGridMaterial(Ui::VerticalGrid *grid, QObject *owner, const QString &text);
void InitVerticalGridSource(Ui::VerticalGrid *grid, QObject *owner, const QString &text);
void InitVerticalGridOrderItem(Ui::VerticalGrid *grid, QObject *owner, const QString &text);
// Zones (TDMZone), haul rates (TDMOrder), tax rates (by component name), the ticket table
// register (TDMTicketNumber), carriers and drivers (TDMCarrier).
void InitVerticalGridZone(Ui::VerticalGrid *grid, QObject *owner, const QString &text);
void InitVerticalGridHaulRate(Ui::VerticalGrid *grid, QObject *owner, const QString &text);
void InitVerticalGridTaxRate(Ui::VerticalGrid *grid, QObject *owner, const QString &text);
void InitVerticalGridTicketNumber(Ui::VerticalGrid *grid, QObject *owner, const QString &text);
void InitVerticalGridCarrier(Ui::VerticalGrid *grid, QObject *owner, const QString &text);
void InitVerticalGridDriver(Ui::VerticalGrid *grid, QObject *owner, const QString &text);
// The owner is the order module (class TDMOrder).
void InitVerticalGridOrder(Ui::VerticalGrid *grid, QObject *owner, const QString &text);
// The Location 1 and Location 2 rows of the current order, by the owner's component names.
void InitVerticalGridPlacedAt(Ui::VerticalGrid *grid, QObject *owner, const QString &text);
void InitVerticalGridStation(Ui::VerticalGrid *grid, QObject *owner, const QString &text);
// The owner is the ticket module (class TDMTickets); its weighing options are asked through its
// invokable GetAllowTrailer1 and GetAllowTrailer2. The agricultural module (TDMTicketsAgri) shows
// both trailers.
void InitVerticalGridTicket(Ui::VerticalGrid *grid, QObject *owner, const QString &text);
// The owner is the retail ticket module (class TDMTicketsRetail): the sale in focus, with the
// module's lookups; the ticket states come from the module's "ticketSettingsModule" property.
void InitVerticalGridTicketRetail(Ui::VerticalGrid *grid, QObject *owner, const QString &text);
// `text` names the owner's data source to show; every lookup is found by name on the owner.
void InitVerticalGridTicketInbound(Ui::VerticalGrid *grid, QObject *owner, const QString &text);

// The common shape of the per-table set-up functions: clears and binds the grid, keeps the
// dataset's controls disabled while the rows are made and enables them again on every way out.
// Rows are made on the fields of the bound dataset; a missing field raises the dataset's error.
class VerticalGridSetup {
public:
    // A grid that stays empty when the data source is null or has no dataset (isBound false).
    VerticalGridSetup(Ui::VerticalGrid *grid, Data::DataSource *dataSource, bool cellAutoHeight = false);
    ~VerticalGridSetup();
    VerticalGridSetup(const VerticalGridSetup &) = delete;
    VerticalGridSetup &operator=(const VerticalGridSetup &) = delete;

    bool isBound() const { return m_bound; }
    Ui::VerticalGridRow *category(const QString &caption);
    Ui::VerticalGridRow *text(const QString &fieldName, Ui::EditRepositoryItem *item = nullptr);
    Ui::VerticalGridRow *editor(const QString &fieldName, Ui::EditPropertiesClass editClass);
    Ui::VerticalGridRow *checkBox(const QString &fieldName);
    Ui::VerticalGridRow *image(const QString &fieldName);
    // A multi-editor row of the fields in order, each cell with its item (or none).
    Ui::VerticalGridRow *multi(const QList<QPair<QString, Ui::EditRepositoryItem *>> &cells);
    Ui::VerticalGridRow *multi(const QList<Ui::VerticalGridRow::Cell> &cells);
    // An editor row made directly: no name, no caption of its own, bound by field name only.
    Ui::VerticalGridRow *plain(const QString &fieldName, Ui::EditRepositoryItem *item = nullptr);
    // When the dataset has the field; null otherwise.
    Data::Field *findField(const QString &fieldName) const;

    // The bound dataset's field; raises when there is none.
    Data::Field *field(const QString &fieldName) const;

private:
    Ui::VerticalGrid *m_grid;
    Ui::VerticalGridRow *m_category = nullptr;
    bool m_bound = false;
};

// Finds a data source or an edit repository item among the owner's components by name; null
// when there is none (or it is of another kind).
Data::DataSource *FindDataSource(QObject *owner, const QString &name);
Ui::EditRepositoryItem *FindRepositoryItem(QObject *owner, const QString &name);
// The owner when it is an object of the class (by its meta-object class name), else null.
// Whether the object is of the class or derives from it: the inspectors know the data modules
// by class name only, so they need none of the modules' headers.
bool IsOfClass(const QObject *object, const char *className);
QObject *OwnerOfClass(QObject *owner, const char *className);
