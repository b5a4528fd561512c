-- The materials of the order whose row_id is in the parameter row_id, with what is left to
-- deliver and the labels of their invoice and cost units.
SELECT i.row_id, i.contract_row_id, i.contract_id, i.item, i.material_row_id, i.material_code, i.description, i.parent_name,
       i.source, i.ticket_table, i.ticket_unit, i.hold, i.loads_today, i.quantity_today, i.loads_to_date, i.quantity_to_date,
       i.quantity_plan,
       { fn IFNULL(i.quantity_plan, 0) } - { fn IFNULL(i.quantity_to_date, 0) } - { fn IFNULL(i.quantity_to_date_adjustment, 0) } AS balance,
       CASE WHEN { fn IFNULL(i.quantity_plan, 0) } = 0 THEN 0
            ELSE ({ fn IFNULL(i.quantity_to_date, 0) } + { fn IFNULL(i.quantity_to_date_adjustment, 0) }) * 100.0 / i.quantity_plan END AS pct_complete,
       i.date_first_load, i.date_last_load, i.print_ticket, i.print_barcode, i.print_daily_total, i.print_contract_total,
       i.loads_to_date_adjustment, i.quantity_to_date_adjustment, i.unit_price, i.additional_fee, i.invoice_unit,
       i.item_cost_code, iu.unit_label_1 AS invoice_unit_label_1, i.cost_rate, i.cost_fee, i.cost_unit, i.cost_code,
       cu.unit_label_1 AS cost_unit_label_1, i.taxes_payable
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_contract_item i
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_measurement_unit iu ON iu.unit_id = i.invoice_unit
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_measurement_unit cu ON cu.unit_id = i.cost_unit
WHERE i.contract_row_id = :row_id
ORDER BY i.contract_row_id, i.item, i.row_id
