-- Version: 1
-- Adds a material to an order as an item of the same code, with the material's description,
-- source, units, prices and cost codes; an order that has the material already is left alone.
-- A function, so that a prepared statement can run it (CALL cannot be prepared).
CREATE OR REPLACE FUNCTION proc_material_add_material_to_contract_item(p_material_code VARCHAR, p_contract_row_id INTEGER)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    INSERT INTO vndrel30_contract_item (contract_row_id, contract_id, item, material_row_id, material_code, description,
        parent_name, source, ticket_table, ticket_unit, invoice_unit, unit_price, additional_fee, minimum_charge,
        item_cost_code, cost_unit, cost_rate, cost_fee, cost_code)
    SELECT c.row_id, c.contract_id, m.material_code, m.row_id, m.material_code, m.description,
        m.parent_name, m.source, m.ticket_table, m.ticket_unit, m.invoice_unit, m.unit_price, m.additional_fee, m.minimum_charge,
        m.charge_code, m.cost_unit, m.cost_rate, m.cost_fee, m.cost_code
    FROM vndrel30_contract c, vndrel30_material m
    WHERE c.row_id = p_contract_row_id AND m.material_code = p_material_code
      AND NOT EXISTS (SELECT 1 FROM vndrel30_contract_item i WHERE i.contract_row_id = c.row_id AND i.material_row_id = m.row_id);
END
$$;
