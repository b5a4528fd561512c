-- The levies of each ticket: the net-weight taxes (type 1) of its price source
-- (the one rule of Pricing/TicketPriceSource.sql, with the taxes the invoice gives it), on the net of the ticket in the ticket unit (net_3).
-- A tax belongs to a price source when its taxes list holds "<length of the id>:<id>".
SELECT 2 AS "RECTYPE",
       t1.invoice_number AS "ORDUNIQ",
       t1.ticket_number AS "LINENUM",
       tr.tax_id AS "ITEM",
       {fn IFNULL(t1.net_3, 0)} AS "QTYORDERED",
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
JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_tax_rate tr ON tr.type = 1
     AND CASE WHEN ci.row_id IS NOT NULL THEN ci.taxes_payable WHEN cu.material_taxes_payable <> '' THEN cu.material_taxes_payable ELSE mt.taxes_payable END LIKE {fn CONCAT('%', {fn LENGTH(tr.tax_id)}, ':', tr.tax_id, '%')}
WHERE t1.invoice_number >= :invoice_number_first AND t1.invoice_number <= :invoice_number_last
AND t1.parent_serial_number = -2
ORDER BY t1.ticket_number, tr.tax_id
