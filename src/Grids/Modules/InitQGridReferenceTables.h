#pragma once

#include <QString>

class QObject;
namespace Data {
class DataSource;
}
namespace Ui {
class Grid;
class GridTableView;
} // namespace Ui

// Column set-ups of the tax rate, measurement unit, invoice, carrier and driver grids.
bool InitQGridTaxRate(Ui::Grid *grid, Ui::GridTableView *view, QObject *owner);         // TDMTaxRate
bool InitQGridMeasurementUnit(Ui::Grid *grid, Ui::GridTableView *view, QObject *owner); // TDMMeasurementUnit
bool InitQGridInvoice(Ui::Grid *grid, Ui::GridTableView *view, Data::DataSource *dataSource);
// The carrier and driver grids of a TDMCarrier: false, the view untouched, without a view.
bool InitQGridCarrier(Ui::Grid *grid, Ui::GridTableView *view, QObject *owner, const QString &dataSourceName);
bool InitQGridDriver(Ui::Grid *grid, Ui::GridTableView *view, QObject *owner, const QString &dataSourceName);
