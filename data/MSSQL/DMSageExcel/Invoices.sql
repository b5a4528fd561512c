-- Sheet "Invoices": one row per invoice of the range, with its date, its customer, the number
-- of its tickets and their net weight.
SELECT inv.invoice_number AS "InvoiceNumber",
       inv.invoice_date AS "InvoiceDate",
       MIN(t.customer_id) AS "CustomerID",
       COUNT(*) AS "Tickets",
       SUM(t.net) AS "NetWeight",
       SUM(t.item_total) AS "Amount"
FROM "dba".vndrel30_invoice inv
JOIN "dba".&table_name t ON t.invoice_number = inv.invoice_number AND t.parent_serial_number = -2
WHERE inv.table_name = :table_name
AND inv.invoice_number BETWEEN :invoice_number_first AND :invoice_number_last
GROUP BY inv.invoice_number, inv.invoice_date
ORDER BY inv.invoice_number
