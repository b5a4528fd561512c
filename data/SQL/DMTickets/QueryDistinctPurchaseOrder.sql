-- The purchase orders the customer's tickets of the table carried (of one order when
-- include_contract_id names it), for the purchase-order pick list.
SELECT DISTINCT purchase_order
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name"
WHERE customer_id = :customer_id &include_contract_id
  AND purchase_order IS NOT NULL AND purchase_order <> ''
ORDER BY purchase_order
