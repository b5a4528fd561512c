/*
 * Builds the columns of a ticket's detail rows from the dataset's fields, then locks those the
 * user may not edit and sets the row key. The builder has to run first, since the later steps find
 * columns by field name.
 */
#include "Grids/InitQGridTicketDetails.h"

#include "Grids/InitQGrid.h"
#include "Grids/QGridHelpers.h"
#include "Platform/Ui/GridColumn.h"
#include "Platform/Ui/GridTableView.h"

namespace {

// A name without a column is skipped, so one list serves datasets that lack some of the fields.
void readOnly(Ui::GridTableView *view, std::initializer_list<const char *> names)
{
    for (const char *name : names)
        if (Ui::GridColumn *column = view->findColumnByFieldName(QString::fromLatin1(name)))
            SetColumnReadOnly(column);
}

} // namespace

void InitQGridTicketContainer(Ui::Grid *, Ui::GridTableView *view, Data::DataSource *dataSource)
{
    InitQGridFromFields(nullptr, view, dataSource);
    readOnly(view, {"row_id", "ml_uuid", "last_modified", "serial_number", "total"});
    view->keyFieldNames = QStringLiteral("row_id");
    view->setFooterVisible(true);
    // Without a "total" column the footer stays visible but gets no sum here.
    if (Ui::GridColumn *total = view->findColumnByFieldName(QStringLiteral("total"))) {
        total->caption = QStringLiteral("Total");
        AddFooterSumItem(view, total, total->fieldName).format = QStringLiteral(",0.00");
    }
    view->optionsChanged();
}

void InitQGridTicketAttachment(Ui::Grid *, Ui::GridTableView *view, Data::DataSource *dataSource)
{
    InitQGridFromFields(nullptr, view, dataSource);
    readOnly(view, {"row_id", "ml_uuid", "last_modified", "serial_number", "created"});
    view->keyFieldNames = QStringLiteral("row_id");
    view->optionsChanged();
}
