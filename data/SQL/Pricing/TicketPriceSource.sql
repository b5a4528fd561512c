-- The one rule that prices a ticket (t1), included by every script that prices one.
-- A ticket with an order (contract_id) is priced from an item of that order (ci) only: the item
-- whose code is the ticket's item, else the order's only item for the ticket's material. A ticket
-- without an order is priced from its material (mt). A ticket that none of these prices is not
-- priced; posting refuses it before it numbers anything, so every posted ticket stands on
-- exactly one material line. An order that lists one code twice prices from the first of the two.
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_contract_item ci ON ci.row_id = COALESCE(
    (SELECT MIN(oi.row_id) FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_contract_item oi WHERE oi.contract_id = t1.contract_id AND oi.item = t1.item),
    (SELECT CASE WHEN COUNT(*) = 1 THEN MIN(om.row_id) END FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_contract_item om WHERE om.contract_id = t1.contract_id AND om.material_code = t1.material_code))
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_material mt ON ci.row_id IS NULL AND COALESCE(t1.contract_id, '') = '' AND mt.material_code = t1.material_code
