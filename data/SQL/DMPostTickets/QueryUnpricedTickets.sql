-- The tickets that a posting run would number but that nothing prices (the one rule of
-- Pricing/TicketPriceSource.sql), with the count of their order's items for their material that
-- says why, and those whose price source has an empty price (priced_item names the order's item,
-- or priced_material the material, whose price is empty; a price of 0 is a price). The run refuses them before it numbers anything. where_clause is the run's own selection of tickets (alias t1, the
-- customer as t2), so the check sees exactly the tickets the run would post.
SELECT t1.ticket_number, t1.material_code, t1.contract_id, t1.item,
       CASE WHEN ci.row_id IS NOT NULL AND ci.unit_price IS NULL THEN ci.item END AS priced_item,
       CASE WHEN mt.row_id IS NOT NULL AND mt.unit_price IS NULL THEN mt.material_code END AS priced_material,
       (SELECT COUNT(*) FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_contract_item oc WHERE oc.contract_id = t1.contract_id AND oc.material_code = t1.material_code) AS material_items
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
LEFT OUTER JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_customer t2 ON t2.customer_id = t1.customer_id
--#include Pricing/TicketPriceSource.sql
&where_clause
AND ((ci.row_id IS NULL AND mt.row_id IS NULL) OR (ci.row_id IS NOT NULL AND ci.unit_price IS NULL)
     OR (mt.row_id IS NOT NULL AND mt.unit_price IS NULL))
ORDER BY t1.ticket_number
