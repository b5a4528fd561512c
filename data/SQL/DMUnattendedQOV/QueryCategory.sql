-- The categories of the items the orders sell; a chosen category narrows customers and products.
SELECT DISTINCT parent_name
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_contract_item
WHERE parent_name IS NOT NULL AND parent_name <> ''
ORDER BY parent_name
