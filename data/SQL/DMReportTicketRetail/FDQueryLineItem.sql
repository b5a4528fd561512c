-- The item rows of the chosen tickets (table_name is the item table), with the description of the unit
-- and the prices of the material; the discounts give the rate the line was charged at.
SELECT t1.parent_serial_number, t1.serial_number, t1.item, t1.material_code, t1.item_description,
       t1.item_uom, t1.item_qty, t1.item_tare, t1.item_net, t1.item_rate, t1.item_discount_pct, t1.item_discount_unit_price, t1.item_sub_total,
       t1.item_taxes_payable, t1.item_tax_total, t1.item_total, t2.description,
       t3.parent_name AS material_parent_name, t3.description AS material_description, t3.source AS material_source,
       t3.unit_price AS material_unit_price, t3.additional_fee AS material_additional_fee,
       t3.invoice_unit AS material_invoice_unit, t3.taxes_payable AS material_taxes_payable,
       t3.minimum_charge AS material_minimum_charge
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_measurement_unit t2 ON t2.unit_id = t1.item_uom
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_material t3 ON t3.material_code = t1.material_code
&where_clause
ORDER BY t1.parent_serial_number, t1.serial_number
