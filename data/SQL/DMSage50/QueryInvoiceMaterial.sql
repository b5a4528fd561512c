-- Material lines of the posted tickets of the invoice range, for the Sage 50 import file: the
-- net quantity at the order line unit price, and the additional fee of the order line once per
-- ticket. The invoice date is the text the export writes into the file.
-- A ticket's quantity is its item quantity where one was counted, else its net weight: a weighed
-- load keeps an item quantity of 0.
SELECT {fn IFNULL(cu.name, t1.customer_id)} AS "Customer",
       t1.invoice_number AS "Invoice No",
       0 AS "OneTimeFlag",
       cu.contact_name AS "Contact Name",
       cu.addr1 AS "Street 1",
       cu.addr2 AS "Street 2",
       cu.city AS "City",
       cu.province AS "Province",
       cu.postal_code AS "Postal Code",
       '' AS "Country",
       cu.phone1 AS "Phone 1",
       cu.phone2 AS "Phone 2",
       '' AS "Fax",
       cu.contact_email AS "Email",
       {lit &invoice_date} AS "Entry Date",
       {fn IFNULL(t1.payment_method, '')} AS "Paid by Type",
       {fn IFNULL(t1.payment_reference, '')} AS "Paid by Source",
       t1.ticket_number AS "ticket_number",
       t1.contract_id AS "Order No",
       ci.item AS "Item Number",
       CASE WHEN t1.item_qty IS NULL OR t1.item_qty = 0 THEN t1.net ELSE t1.item_qty END AS "Quantity",
       {fn IFNULL(ci.unit_price, 0)} AS "Price",
       {fn ROUND(CASE WHEN t1.item_qty IS NULL OR t1.item_qty = 0 THEN t1.net ELSE t1.item_qty END * {fn IFNULL(ci.unit_price, 0)}, 2)} AS "Amount",
       ci.taxes_payable AS "taxes_payable"
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_contract_item ci ON ci.contract_id = t1.contract_id AND ci.material_code = t1.material_code
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_customer cu ON cu.customer_id = t1.customer_id
WHERE t1.invoice_number BETWEEN :invoice_number_first AND :invoice_number_last
AND t1.parent_serial_number = -2
UNION ALL
SELECT {fn IFNULL(cu.name, t1.customer_id)} AS "Customer",
       t1.invoice_number AS "Invoice No",
       0 AS "OneTimeFlag",
       cu.contact_name AS "Contact Name",
       cu.addr1 AS "Street 1",
       cu.addr2 AS "Street 2",
       cu.city AS "City",
       cu.province AS "Province",
       cu.postal_code AS "Postal Code",
       '' AS "Country",
       cu.phone1 AS "Phone 1",
       cu.phone2 AS "Phone 2",
       '' AS "Fax",
       cu.contact_email AS "Email",
       {lit &invoice_date} AS "Entry Date",
       {fn IFNULL(t1.payment_method, '')} AS "Paid by Type",
       {fn IFNULL(t1.payment_reference, '')} AS "Paid by Source",
       t1.ticket_number AS "ticket_number",
       t1.contract_id AS "Order No",
       ci.item AS "Item Number",
       1.0 AS "Quantity",
       ci.additional_fee AS "Price",
       ci.additional_fee AS "Amount",
       ci.taxes_payable AS "taxes_payable"
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_contract_item ci ON ci.contract_id = t1.contract_id AND ci.material_code = t1.material_code
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_customer cu ON cu.customer_id = t1.customer_id
WHERE t1.invoice_number BETWEEN :invoice_number_first AND :invoice_number_last
AND t1.parent_serial_number = -2
AND ci.additional_fee <> 0
ORDER BY 2, 18
