-- The invoice lines of the range in the column layout of the maestro* ticket import: customer,
-- job (the order), ticket, date, truck, material, quantity, unit price and amount. The program
-- sorts the lines by WTK_CUSTCODE, WTK_JOBCODE and WTK_TICKNUM, which must stay among them.
-- A ticket's material is priced from the item of its order that lists the material, else from
-- the material itself (taxed then with the customer's material taxes, else the material's own).
-- A ticket's quantity is its item quantity where one was counted, else its net weight: a weighed
-- load keeps an item quantity of 0.
SELECT t1.customer_id AS "WTK_CUSTCODE",
       t1.contract_id AS "WTK_JOBCODE",
       t1.ticket_number AS "WTK_TICKNUM",
       t1.invoice_number AS "WTK_INVNUM",
       t1.ticket_date_date AS "WTK_DATE",
       t1.truck_id AS "WTK_TRUCK",
       t1.material_code AS "WTK_MATCODE",
       CASE WHEN t1.item_qty IS NULL OR t1.item_qty = 0 THEN t1.net ELSE t1.item_qty END AS "WTK_QTY",
       {fn IFNULL(CASE WHEN ci.row_id IS NULL THEN mt.unit_price ELSE ci.unit_price END, 0)} AS "WTK_PRICE",
       {fn ROUND(CASE WHEN t1.item_qty IS NULL OR t1.item_qty = 0 THEN t1.net ELSE t1.item_qty END * {fn IFNULL(CASE WHEN ci.row_id IS NULL THEN mt.unit_price ELSE ci.unit_price END, 0)}, 2)} AS "WTK_AMOUNT"
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_contract_item ci ON ci.contract_id = t1.contract_id AND ci.material_code = t1.material_code
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_material mt ON ci.row_id IS NULL AND mt.material_code = t1.material_code
WHERE t1.invoice_number BETWEEN :invoice_number_first AND :invoice_number_last
AND t1.parent_serial_number = -2
ORDER BY t1.invoice_number, t1.ticket_number
