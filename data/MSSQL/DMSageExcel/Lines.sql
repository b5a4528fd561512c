-- Sheet "Lines": one row per ticket of the invoices of the range.
SELECT t.invoice_number AS "InvoiceNumber",
       t.ticket_number AS "TicketNumber",
       t.ticket_date_date AS "ShipDate",
       t.customer_id AS "CustomerID",
       t.truck_id AS "TruckID",
       t.material_code AS "MaterialID",
       t.net AS "NetWeight",
       t.item_qty AS "Quantity",
       t.item_rate AS "Rate",
       t.item_total AS "Amount"
FROM "dba".&table_name t
WHERE t.invoice_number BETWEEN :invoice_number_first AND :invoice_number_last
AND t.parent_serial_number = -2
ORDER BY t.invoice_number, t.ticket_number
