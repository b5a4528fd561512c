-- Adds a material to an order: through the procedure of the module where the engine has one,
-- as the same insert elsewhere.
{IF PG}SELECT proc_material_add_material_to_contract_item(:material_code, :contract_row_id){FI}
{IF MSSQL}EXECUTE "dba".proc_material_add_material_to_contract_item :material_code, :contract_row_id{FI}
{IF ASA}CALL "dba".proc_material_add_material_to_contract_item(:material_code, :contract_row_id){FI}
{IF SQLITE, MYSQL}INSERT INTO vndrel30_contract_item (contract_row_id, contract_id, item, material_row_id, material_code, description,
    parent_name, source, ticket_table, ticket_unit, invoice_unit, unit_price, additional_fee, minimum_charge,
    item_cost_code, cost_unit, cost_rate, cost_fee, cost_code)
SELECT c.row_id, c.contract_id, m.material_code, m.row_id, m.material_code, m.description,
    m.parent_name, m.source, m.ticket_table, m.ticket_unit, m.invoice_unit, m.unit_price, m.additional_fee, m.minimum_charge,
    m.charge_code, m.cost_unit, m.cost_rate, m.cost_fee, m.cost_code
FROM vndrel30_contract c, vndrel30_material m
WHERE c.row_id = :contract_row_id AND m.material_code = :material_code
  AND NOT EXISTS (SELECT 1 FROM vndrel30_contract_item i WHERE i.contract_row_id = c.row_id AND i.material_row_id = m.row_id){FI}
