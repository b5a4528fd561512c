-- After an import of the order tables: orders and items that came without their row ids are
-- linked by their natural keys. An item is linked to an order only where one order has its
-- order number; a number that several customers' orders share leaves the item unlinked.
UPDATE vndrel30_contract
SET customer_row_id = (SELECT c.row_id FROM vndrel30_customer c WHERE c.customer_id = vndrel30_contract.customer_id)
WHERE customer_row_id IS NULL;
UPDATE vndrel30_contract_item
SET contract_row_id = (SELECT MIN(o.row_id) FROM vndrel30_contract o WHERE o.contract_id = vndrel30_contract_item.contract_id)
WHERE contract_row_id IS NULL
  AND (SELECT COUNT(*) FROM vndrel30_contract o WHERE o.contract_id = vndrel30_contract_item.contract_id) = 1;
UPDATE vndrel30_contract_item
SET material_row_id = (SELECT m.row_id FROM vndrel30_material m WHERE m.material_code = vndrel30_contract_item.material_code)
WHERE material_row_id IS NULL;
