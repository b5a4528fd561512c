#pragma once

#include <QString>

// The weighing options that the master-data modules read and keep in step, as the group
// "WeighOut" of the application settings store holds them.

// Whether a new truck recalls its last customer, order, order item and zone: the options
// "AssignToCustomer", "AssignToOrder", "AssignToItem" and "AssignToZone", each set only when its
// text is exactly "True".
struct TTruckRecallDefaults {
    bool Customer = false;
    bool Order = false;
    bool Item = false;
    bool Zone = false;
};

// All off when the settings store cannot be opened.
TTruckRecallDefaults ReadTruckRecallDefaults();

namespace WeighOutOptions {
// "DefaultCompanyID": the company code given to new customers (empty by default).
QString DefaultCompanyID();
void SetDefaultCompanyID(const QString &companyId);
// "DefaultTicketTable": the ticket table given to new customers and materials.
QString DefaultTicketTable();
// "DefaultTicketUnit" and "DefaultInvoiceUnit".
void SetDefaultUnits(const QString &ticketUnit, const QString &invoiceUnit);
} // namespace WeighOutOptions
