-- The invoice lines of the range in the column layout of the maestro* ticket import: customer,
-- job (the order), ticket, date, truck, material, quantity, unit price and amount. The program
-- sorts the lines by WTK_CUSTCODE, WTK_JOBCODE and WTK_TICKNUM, which must stay among them.
SELECT t1.customer_id AS "WTK_CUSTCODE",
       t1.contract_id AS "WTK_JOBCODE",
       t1.ticket_number AS "WTK_TICKNUM",
       t1.invoice_number AS "WTK_INVNUM",
       t1.ticket_date_date AS "WTK_DATE",
       t1.truck_id AS "WTK_TRUCK",
       t1.material_code AS "WTK_MATCODE",
       {fn IFNULL(t1.item_qty, t1.net)} AS "WTK_QTY",
       {fn IFNULL(ci.unit_price, 0)} AS "WTK_PRICE",
       {fn ROUND({fn IFNULL(t1.item_qty, t1.net)} * {fn IFNULL(ci.unit_price, 0)}, 2)} AS "WTK_AMOUNT"
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_contract_item ci ON ci.contract_id = t1.contract_id AND ci.material_code = t1.material_code
WHERE t1.invoice_number BETWEEN :invoice_number_first AND :invoice_number_last
AND t1.parent_serial_number = -2
ORDER BY t1.invoice_number, t1.ticket_number
