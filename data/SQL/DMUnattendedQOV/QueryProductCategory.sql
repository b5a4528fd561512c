-- The category of a truck's usual product: the product of its order of its customer, compared
-- without letter case as the kiosk's lists find them. A card puts the category list on it
-- before the customer and product, which that list narrows.
SELECT i.parent_name
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_contract_item i
JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_contract o ON o.row_id = i.contract_row_id
JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_customer c ON c.row_id = o.customer_row_id
WHERE LOWER(c.customer_id) = LOWER(:customer_id) AND LOWER(o.contract_id) = LOWER(:contract_id) AND LOWER(i.item) = LOWER(:item)
  AND i.parent_name IS NOT NULL AND i.parent_name <> ''
ORDER BY i.parent_name
