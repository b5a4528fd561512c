-- Sale items of the posted retail tickets of the invoice range, for the Sage 50 import file:
-- one line per item of the "_item" companion of the table, billed on its charged net at the rate
-- it was charged (the export takes the two discounts off the Price as the counter did),
-- with its quantity and tare, on which a tax per quantity is charged, and its line number (the
-- order in which the sale's lines were rung up). A retail sale is its own order, so its ticket
-- number is the Order No. The invoice date is the text the export writes. "Unit" keeps an
-- order line to the lines of one unit.
SELECT {fn IFNULL(cu.name, t1.customer_id)} AS "Customer",
       t1.invoice_number AS "Invoice No",
       0 AS "OneTimeFlag",
       cu.contact_name AS "Contact Name",
       cu.addr1 AS "Street 1",
       cu.addr2 AS "Street 2",
       cu.city AS "City",
       cu.province AS "Province",
       '' AS "Country",
       cu.phone1 AS "Phone 1",
       cu.phone2 AS "Phone 2",
       '' AS "Fax",
       cu.contact_email AS "Email",
       {lit &invoice_date} AS "Entry Date",
       {fn IFNULL(t1.payment_method, '')} AS "Paid by Type",
       {fn IFNULL(t1.payment_reference, '')} AS "Paid by Source",
       t1.ticket_number AS "ticket_number",
       t1.ticket_number AS "Order No",
       it.item AS "Item Number",
       it.item_net AS "Quantity",
       it.item_rate AS "Price",
       {fn IFNULL(it.item_discount_pct, 0)} AS "Discount Pct",
       {fn IFNULL(it.item_discount_unit_price, 0)} AS "Discount Unit Price",
       {fn IFNULL(it.item_sub_total, 0)} AS "Amount",
       it.item_taxes_payable AS "taxes_payable",
       it.item_qty AS "Item Qty",
       it.item_tare AS "Item Tare",
       it.serial_number AS "Line No",
       it.item_uom AS "Unit"
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name_item" it ON it.parent_serial_number = t1.serial_number
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_customer cu ON cu.customer_id = t1.customer_id
WHERE t1.invoice_number BETWEEN :invoice_number_first AND :invoice_number_last
AND t1.parent_serial_number = -2
ORDER BY t1.invoice_number, t1.ticket_number, it.serial_number
