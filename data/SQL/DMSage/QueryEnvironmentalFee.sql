-- The environmental fees of each ticket: the fees (type 2) of its material, once per ticket.
-- A tax belongs to a material when its taxes list holds "<length of the id>:<id>".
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
JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_material m ON m.material_code = t1.material_code
JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_tax_rate tr ON tr.type = 2
     AND m.taxes_payable LIKE {fn CONCAT('%', {fn LENGTH(tr.tax_id)}, ':', tr.tax_id, '%')}
WHERE t1.invoice_number >= :invoice_number_first AND t1.invoice_number <= :invoice_number_last
AND t1.parent_serial_number = -2
ORDER BY t1.ticket_number, tr.tax_id
