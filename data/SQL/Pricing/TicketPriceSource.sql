-- The one rule that prices a ticket (t1), included by every script that prices one:
-- its own order item (ci: the item of its order contract_id whose code is the ticket's item),
-- else its material (mt). A ticket that has neither is not priced; posting refuses it before it
-- numbers anything, so every posted ticket stands on exactly one material line. An order that
-- lists one code twice prices from the first of the two.
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_contract_item ci ON ci.row_id = (SELECT MIN(oi.row_id) FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_contract_item oi WHERE oi.contract_id = t1.contract_id AND oi.item = t1.item)
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_material mt ON ci.row_id IS NULL AND mt.material_code = t1.material_code
