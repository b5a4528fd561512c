-- The delivery zones of the order whose row_id is in the parameter row_id, by zone and vehicle
-- type, with the labels of their charge and pay units.
SELECT h.row_id, h.contract_row_id, h.contract_id, h.zone, h.vehicle_type, h.description, h.parent_name, h.charge_rate,
       h.charge_fee, h.charge_unit, h.charge_code, cu.unit_label_1 AS charge_unit_label_1, h.pay_rate, h.pay_fee, h.pay_unit,
       h.pay_code, pu.unit_label_1 AS pay_unit_label_1, h.taxes_payable
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_haul_rate h
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_measurement_unit cu ON cu.unit_id = h.charge_unit
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_measurement_unit pu ON pu.unit_id = h.pay_unit
WHERE h.contract_row_id = :row_id
ORDER BY h.contract_row_id, h.zone, h.vehicle_type, h.row_id
