-- The delivery lines: one per ticket that the order charges a haul rate for, its zone at the
-- ticket's net in the ticket unit (net_3), as the invoice bills each ticket's haul. Sage 300
-- prices and rounds every line itself, so a line per ticket keeps its cents those of the
-- invoice; and a zone's tickets may be weighed in different units, which no sum of them carries.
SELECT 2 AS "RECTYPE",
       t1.invoice_number AS "ORDUNIQ",
       t1.ticket_number AS "LINENUM",
       hr.zone AS "ITEM",
       {fn IFNULL(t1.net_3, 0)} AS "QTYORDERED",
       '' AS "SHIPTRACK",
       '' AS "CUSTITEMNO",
       '' AS "CONTRACT",
       '' AS "PROJECT",
       '' AS "CCATEGORY",
       '' AS "EXPDATE",
       t1.invoice_number AS invoice_number
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_haul_rate hr ON hr.contract_id = t1.contract_id AND hr.zone = t1.zone AND hr.vehicle_type = t1.vehicle_type
WHERE t1.invoice_number >= :invoice_number_first AND t1.invoice_number <= :invoice_number_last
AND t1.parent_serial_number = -2
AND hr.charge_rate <> 0
ORDER BY t1.invoice_number, t1.ticket_number
