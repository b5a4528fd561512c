-- The sale items of the posted retail invoices of the range, one row of the QuickBooks import
-- file each: the item lines of the item table of the ticket table, billed on their charged nets
-- at the rates they were charged. The two discount columns are read by the export, which bills
-- ItemRate less them as the counter charged it, and are not written. Other1 (the ticket) and
-- Other2 (the item line) order the lines of an invoice.
SELECT t1.invoice_number AS "RefNumber",
       {fn IFNULL(cu.name, t1.customer_id)} AS "Customer",
       {lit &invoice_date} AS "TxnDate",
       it.item AS "Item",
       it.item_description AS "Description",
       CAST({fn IFNULL(it.item_net, 0)} AS {IF PG}DOUBLE PRECISION{FI}{IF MYSQL}DOUBLE{FI}{IF SQLITE}REAL{FI}{IF MSSQL}FLOAT{FI}{IF ASA}DOUBLE{FI}) AS "Quantity",
       CAST({fn IFNULL(it.item_rate, 0)} AS {IF PG}DOUBLE PRECISION{FI}{IF MYSQL}DOUBLE{FI}{IF SQLITE}REAL{FI}{IF MSSQL}FLOAT{FI}{IF ASA}DOUBLE{FI}) AS "ItemRate",
       {fn IFNULL(it.item_discount_pct, 0)} AS "Discount Pct",
       {fn IFNULL(it.item_discount_unit_price, 0)} AS "Discount Unit Price",
       CAST({fn IFNULL(it.item_sub_total, 0)} AS {IF PG}DOUBLE PRECISION{FI}{IF MYSQL}DOUBLE{FI}{IF SQLITE}REAL{FI}{IF MSSQL}FLOAT{FI}{IF ASA}DOUBLE{FI}) AS "Amount",
       {lit &tax_code} AS "SalesTaxCode",
       t1.ticket_number AS "Other1",
       it.serial_number AS "Other2"
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name_item" it ON it.parent_serial_number = t1.serial_number
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_customer cu ON cu.customer_id = t1.customer_id
WHERE t1.invoice_number BETWEEN :invoice_number_first AND :invoice_number_last
