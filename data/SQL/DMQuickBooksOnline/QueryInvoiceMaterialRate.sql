-- Material lines: the net quantity of each ticket at the unit price of its price source.
-- A ticket's material is priced from the item of its order that lists the material, else from
-- the material itself (taxed then with the customer's material taxes, else the material's own).
-- One row of the import file for QuickBooks Online per line of the posted invoices of the range;
-- Other1 (the ticket) and Other2 (the line kind) order the lines of an invoice.
-- A ticket's quantity is its item quantity where one was counted, else its net weight: a weighed
-- load keeps an item quantity of 0.
SELECT t1.invoice_number AS "InvoiceNo",
       {fn IFNULL(cu.name, t1.customer_id)} AS "Customer",
       {lit &invoice_date} AS "InvoiceDate",
       CASE WHEN ci.row_id IS NULL THEN mt.material_code ELSE ci.item END AS "Item",
       CASE WHEN ci.row_id IS NULL THEN mt.description ELSE ci.description END AS "Description",
       CAST(CASE WHEN t1.item_qty IS NULL OR t1.item_qty = 0 THEN t1.net ELSE t1.item_qty END AS {IF PG}DOUBLE PRECISION{FI}{IF MYSQL}DOUBLE{FI}{IF SQLITE}REAL{FI}{IF MSSQL}FLOAT{FI}{IF ASA}DOUBLE{FI}) AS "Quantity",
       CAST({fn IFNULL(CASE WHEN ci.row_id IS NULL THEN mt.unit_price ELSE ci.unit_price END, 0)} AS {IF PG}DOUBLE PRECISION{FI}{IF MYSQL}DOUBLE{FI}{IF SQLITE}REAL{FI}{IF MSSQL}FLOAT{FI}{IF ASA}DOUBLE{FI}) AS "ItemRate",
       CAST({fn ROUND(CASE WHEN t1.item_qty IS NULL OR t1.item_qty = 0 THEN t1.net ELSE t1.item_qty END * {fn IFNULL(CASE WHEN ci.row_id IS NULL THEN mt.unit_price ELSE ci.unit_price END, 0)}, 2)} AS {IF PG}DOUBLE PRECISION{FI}{IF MYSQL}DOUBLE{FI}{IF SQLITE}REAL{FI}{IF MSSQL}FLOAT{FI}{IF ASA}DOUBLE{FI}) AS "Amount",
       {lit &tax_id} AS "TaxCode",
       {lit &currency} AS "Currency",
       t1.ticket_number AS "Other1",
       1 AS "Other2"
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_contract_item ci ON ci.contract_id = t1.contract_id AND ci.material_code = t1.material_code
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_material mt ON ci.row_id IS NULL AND mt.material_code = t1.material_code
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_customer cu ON cu.customer_id = t1.customer_id
WHERE t1.invoice_number BETWEEN :invoice_number_first AND :invoice_number_last
AND (ci.row_id IS NOT NULL OR mt.row_id IS NOT NULL)
