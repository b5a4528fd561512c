-- The trucks, under their owner ("(Other)" for a truck without owner) and vehicle type.
SELECT t.truck_id, t.vehicle_type, { fn IFNULL(NULLIF(t.owner, ''), '(Other)') } AS owner, t.description, t.tare, t.tare_date,
       t.payroll_code, t.use_stored_tare, t.customer_id, t.contract_id, t.contract_item, t.zone, t.driver, t.trailer_1,
       t.trailer_2, t.manual_tare, t.trailer_1_tare, t.trailer_2_tare, t.contact_email
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_truck t
ORDER BY t.vehicle_type, 3, t.truck_id
