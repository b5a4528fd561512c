-- Material lines of the posted tickets of the invoice range, for the Sage 50 import file: the
-- quantity at the unit price of the ticket's price source, and its additional fee once per
-- ticket. The invoice date is the text the export writes into the file. line_kind keeps a
-- ticket's rate line before its fee line; a levy by net weight falls on the rate line only, on
-- the ticket's net in the ticket unit ("Net Quantity"), as the invoice levies it.
-- A ticket is priced by the one rule of Pricing/TicketPriceSource.sql: its own order item, else
-- its material (taxed then with the customer's material taxes, else the material's own).
-- A ticket's quantity is its item quantity when its invoice unit (item_uom) is a quantity unit
-- (unit type 2: a load, a cubic yard sold by volume), else its net in that unit's second measure
-- (INVOICE_QUANTITY: net_3 when the ticket unit measures so, a pound ticket sold by the tonne in
-- tonnes), never the weight in the scale unit. "Unit", the unit of that quantity, keeps an order line to
-- the lines of one unit (a fee line counts one, in none).
SELECT {fn IFNULL(cu.name, t1.customer_id)} AS "Customer",
       t1.invoice_number AS "Invoice No",
       0 AS "OneTimeFlag",
       cu.contact_name AS "Contact Name",
       cu.addr1 AS "Street 1",
       cu.addr2 AS "Street 2",
       cu.city AS "City",
       cu.province AS "Province",
       cu.postal_code AS "Postal Code",
       '' AS "Country",
       cu.phone1 AS "Phone 1",
       cu.phone2 AS "Phone 2",
       '' AS "Fax",
       cu.contact_email AS "Email",
       {lit &invoice_date} AS "Entry Date",
       {fn IFNULL(t1.payment_method, '')} AS "Paid by Type",
       {fn IFNULL(t1.payment_reference, '')} AS "Paid by Source",
       t1.ticket_number AS "ticket_number",
       t1.contract_id AS "Order No",
       CASE WHEN ci.row_id IS NULL THEN mt.material_code ELSE ci.item END AS "Item Number",
       {fn INVOICE_QUANTITY(qu.unit_type, t1.item_qty, t1.net_3, t1.net, t1.ticket_unit, t1.item_uom, t1.conversion_factor_2, qu.conversion_factor_2)} AS "Quantity",
       {fn BILLED_PRICE({fn INVOICE_QUANTITY(qu.unit_type, t1.item_qty, t1.net_3, t1.net, t1.ticket_unit, t1.item_uom, t1.conversion_factor_2, qu.conversion_factor_2)}, {fn IFNULL(CASE WHEN ci.row_id IS NULL THEN mt.unit_price ELSE ci.unit_price END, 0)}, {fn IFNULL(CASE WHEN ci.row_id IS NULL THEN mt.minimum_charge ELSE ci.minimum_charge END, 0)})} AS "Price",
       {fn BILLED_MONEY({fn INVOICE_QUANTITY(qu.unit_type, t1.item_qty, t1.net_3, t1.net, t1.ticket_unit, t1.item_uom, t1.conversion_factor_2, qu.conversion_factor_2)}, {fn IFNULL(CASE WHEN ci.row_id IS NULL THEN mt.unit_price ELSE ci.unit_price END, 0)}, {fn IFNULL(CASE WHEN ci.row_id IS NULL THEN mt.minimum_charge ELSE ci.minimum_charge END, 0)})} AS "Amount",
       CASE WHEN ci.row_id IS NOT NULL THEN ci.taxes_payable WHEN cu.material_taxes_payable <> '' THEN cu.material_taxes_payable ELSE mt.taxes_payable END AS "taxes_payable",
       1 AS "line_kind",
       {fn IFNULL(t1.net_3, 0)} AS "Net Quantity",
       {fn INVOICE_QUANTITY_UNIT(qu.unit_type, t1.item_uom, t1.ticket_unit, t1.conversion_factor_2, qu.conversion_factor_2)} AS "Unit"
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_measurement_unit qu ON qu.unit_id = t1.item_uom
--#include Pricing/TicketPriceSource.sql
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_customer cu ON cu.customer_id = t1.customer_id
WHERE t1.invoice_number BETWEEN :invoice_number_first AND :invoice_number_last
AND (ci.row_id IS NOT NULL OR mt.row_id IS NOT NULL)
AND t1.parent_serial_number = -2
UNION ALL
SELECT {fn IFNULL(cu.name, t1.customer_id)} AS "Customer",
       t1.invoice_number AS "Invoice No",
       0 AS "OneTimeFlag",
       cu.contact_name AS "Contact Name",
       cu.addr1 AS "Street 1",
       cu.addr2 AS "Street 2",
       cu.city AS "City",
       cu.province AS "Province",
       cu.postal_code AS "Postal Code",
       '' AS "Country",
       cu.phone1 AS "Phone 1",
       cu.phone2 AS "Phone 2",
       '' AS "Fax",
       cu.contact_email AS "Email",
       {lit &invoice_date} AS "Entry Date",
       {fn IFNULL(t1.payment_method, '')} AS "Paid by Type",
       {fn IFNULL(t1.payment_reference, '')} AS "Paid by Source",
       t1.ticket_number AS "ticket_number",
       t1.contract_id AS "Order No",
       CASE WHEN ci.row_id IS NULL THEN mt.material_code ELSE ci.item END AS "Item Number",
       1.0 AS "Quantity",
       CASE WHEN ci.row_id IS NULL THEN mt.additional_fee ELSE ci.additional_fee END AS "Price",
       CASE WHEN ci.row_id IS NULL THEN mt.additional_fee ELSE ci.additional_fee END AS "Amount",
       CASE WHEN ci.row_id IS NOT NULL THEN ci.taxes_payable WHEN cu.material_taxes_payable <> '' THEN cu.material_taxes_payable ELSE mt.taxes_payable END AS "taxes_payable",
       2 AS "line_kind",
       {fn IFNULL(t1.net_3, 0)} AS "Net Quantity",
       '' AS "Unit"
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
--#include Pricing/TicketPriceSource.sql
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_customer cu ON cu.customer_id = t1.customer_id
WHERE t1.invoice_number BETWEEN :invoice_number_first AND :invoice_number_last
AND (ci.row_id IS NOT NULL OR mt.row_id IS NOT NULL)
AND t1.parent_serial_number = -2
AND CASE WHEN ci.row_id IS NULL THEN mt.additional_fee ELSE ci.additional_fee END <> 0
ORDER BY 2, 18, 25
