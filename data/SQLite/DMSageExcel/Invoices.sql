-- Sheet "Invoices": one row per invoice of the range, with its date, its customer, the number
-- of its tickets, their net weight and the sum of the material amounts of sheet "Lines" (each
-- rounded once to the cent, so the sheet adds up).
SELECT inv.invoice_number AS "InvoiceNumber",
       inv.invoice_date AS "InvoiceDate",
       MIN(t1.customer_id) AS "CustomerID",
       COUNT(*) AS "Tickets",
       SUM(t1.net) AS "NetWeight",
       SUM({fn BILLED_MONEY({fn INVOICE_QUANTITY(qu.unit_type, t1.item_qty, t1.net_3, t1.net, t1.ticket_unit, t1.item_uom, t1.conversion_factor_2, qu.conversion_factor_2)}, COALESCE(CASE WHEN ci.row_id IS NULL THEN mt.unit_price ELSE ci.unit_price END, 0), COALESCE(CASE WHEN ci.row_id IS NULL THEN mt.minimum_charge ELSE ci.minimum_charge END, 0))}) AS "Amount"
FROM vndrel30_invoice inv
JOIN &table_name t1 ON t1.invoice_number = inv.invoice_number AND t1.parent_serial_number = -2
LEFT JOIN vndrel30_measurement_unit qu ON qu.unit_id = t1.item_uom
--#include Pricing/TicketPriceSource.sql
WHERE inv.table_name = :table_name
AND inv.invoice_number BETWEEN :invoice_number_first AND :invoice_number_last
GROUP BY inv.invoice_number, inv.invoice_date
ORDER BY inv.invoice_number
