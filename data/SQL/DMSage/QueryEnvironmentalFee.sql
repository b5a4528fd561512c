-- The environmental fees of each ticket: the fees (type 2) of its price source
-- (the one rule of Pricing/TicketPriceSource.sql, with the taxes the invoice gives it), once per ticket.
-- A tax belongs to a price source when its taxes list holds "<length of the id>:<id>".
SELECT 2 AS "RECTYPE",
       t1.invoice_number AS "ORDUNIQ",
       t1.ticket_number AS "LINENUM",
       tr.tax_id AS "ITEM",
       1 AS "QTYORDERED",
       '' AS "SHIPTRACK",
       '' AS "CUSTITEMNO",
       '' AS "CONTRACT",
       '' AS "PROJECT",
       '' AS "CCATEGORY",
       '' AS "EXPDATE",
       t1.ticket_number AS ticket_number
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
--#include Pricing/TicketPriceSource.sql
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_customer cu ON cu.customer_id = t1.customer_id
JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_tax_rate tr ON tr.type = 2
     AND CASE WHEN ci.row_id IS NOT NULL THEN ci.taxes_payable WHEN cu.material_taxes_payable <> '' THEN cu.material_taxes_payable ELSE mt.taxes_payable END LIKE {fn CONCAT('%', {fn LENGTH(tr.tax_id)}, ':', tr.tax_id, '%')}
WHERE t1.invoice_number >= :invoice_number_first AND t1.invoice_number <= :invoice_number_last
AND t1.parent_serial_number = -2
ORDER BY t1.ticket_number, tr.tax_id
