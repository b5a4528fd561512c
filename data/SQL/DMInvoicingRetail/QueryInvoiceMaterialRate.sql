-- The item lines of the selected retail invoices: one line per sale item (category 1), billed on
-- its charged net at the rate it was charged (the line-item builder takes the two discounts off
-- the Rate as the counter did), with the taxes it names and its quantity and tare, on which a tax
-- per quantity is charged. The line-item builder adds each item's tax lines (categories above 4)
-- as the counter charged them, and the retail invoice sums those per invoice, item, material,
-- description, rate and category. Lines of one material print in the order they were rung up.
-- The invoice editor's summary reads the customer's name, each line's amount as its Item Total and
-- its quantity as its Net 3 in the unit of Net 3 Unit, the columns of every invoice's lines.
SELECT t1.invoice_number AS "Invoice",
       inv.invoice_date AS "Invoice Date",
       t1.ticket_date_date AS "Ship Date",
       t1.customer_id AS "Customer ID",
       t1.ticket_number AS "Other1",
       1 AS "Other2",
       it.item AS "Item",
       it.material_code AS "Material ID",
       it.item_description AS "Description",
       it.item_net AS "Quantity",
       it.item_rate AS "Rate",
       {fn IFNULL(it.item_discount_pct, 0)} AS "Discount Pct",
       {fn IFNULL(it.item_discount_unit_price, 0)} AS "Discount Unit Price",
       {fn IFNULL(it.item_sub_total, 0)} AS "Total",
       it.item_taxes_payable AS "Taxes",
       it.item_qty AS "Item Qty",
       it.item_tare AS "Item Tare",
       cu.name AS "Customer Name",
       {fn IFNULL(it.item_sub_total, 0)} AS "Item Total",
       it.item_net AS "Net 3",
       it.item_uom AS "Net 3 Unit"
FROM (SELECT * FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1 &where_clause) t1
JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name_item" it ON it.parent_serial_number = t1.serial_number
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_customer cu ON cu.customer_id = t1.customer_id
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_invoice inv ON inv.invoice_number = t1.invoice_number AND inv.table_name = {lit &table_name}
WHERE t1.invoice_number = {fn IFNULL(:invoice_number, t1.invoice_number)}
ORDER BY 1, 5, 6, 8, it.serial_number
