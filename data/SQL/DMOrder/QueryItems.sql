-- The items of the order whose row_id is in the parameter row_id, with the balance still to
-- deliver and the percentage delivered (as the item totals reckon them); those two are read
-- only and never written back.
SELECT i.*,
{ fn IFNULL(i.quantity_plan, 0) } - i.quantity_to_date - { fn IFNULL(i.quantity_to_date_adjustment, 0) } AS balance,
{ fn IIF({ fn IFNULL(i.quantity_plan, 0) } = 0, 0, { fn ROUND((i.quantity_to_date + { fn IFNULL(i.quantity_to_date_adjustment, 0) }) / i.quantity_plan * 100.0, 2) }) } AS pct_complete
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_contract_item i
WHERE i.contract_row_id = :row_id
ORDER BY i.contract_row_id, i.item
