-- Every truck and trailer; the kiosk splits them into its truck and trailer lists by owner.
SELECT t.truck_id, NULLIF(t.owner, '') AS owner, t.description, t.vehicle_type, t.tare, t.tare_date, t.contact_email, t.driver,
       t.manual_tare, t.payroll_code, t.use_stored_tare, t.customer_id, t.contract_id, t.contract_item, t.trailer_1, t.trailer_2,
       t.trailer_1_tare, t.trailer_2_tare
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_truck t
ORDER BY t.truck_id
