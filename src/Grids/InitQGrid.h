#pragma once

#include <QString>

class QObject;

namespace Data {
class DataSource;
class Field;
} // namespace Data
namespace Ui {
class GridLayoutView;
class GridTableView;
} // namespace Ui

// Column builders: one column per field of the data source's dataset, in field-list order,
// bound by field name, named "<view name>Column<field position>", visible as the field is
// (the keys the database gives rows hidden).
// System columns (row_id, ROWID, ml_uuid, last_modified in any letter case) are read-only.
// The owner is not consulted.

// The standard builder: check boxes storing 1 and 0 for Boolean fields, right-aligned currency,
// date and date-time editors, read-only columns for fields the dataset cannot modify, footer
// formats from the fields' display formats. Does nothing unless the dataset is open.
void InitQGridFromFields(QObject *owner, Ui::GridTableView *view, Data::DataSource *dataSource);
// Plain columns for ad-hoc result sets; a missing data source or a closed dataset leaves the
// view empty and bound.
void InitQGridFromFieldsPlain(QObject *owner, Ui::GridTableView *view, Data::DataSource *dataSource);
// One item per field name of a layout (card) view.
void InitQGridLayoutFromFields(QObject *owner, Ui::GridLayoutView *view, Data::DataSource *dataSource);

// Whether a field name is one of the system columns, without regard to letter case.
bool IsSystemColumnName(const QString &fieldName);
// Whether a column of the field shows when its grid is made: as the field is shown, but never a
// key the database gives a row or ties it by (row_id, customer_row_id, ml_uuid): a number the
// site never typed and cannot act on. A user who wants it shows it from the column chooser.
bool ShownInGridAtFirst(const Data::Field *field);
