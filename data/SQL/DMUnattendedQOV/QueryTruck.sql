-- Every truck and trailer; the kiosk splits them into its truck and trailer lists by owner. A
-- card read finds its truck here and takes the truck's usual choices from it.
SELECT t.truck_id, NULLIF(t.owner, '') AS owner, t.description, t.vehicle_type, t.tare, t.tare_date, t.contact_email, t.driver,
       t.manual_tare, t.payroll_code, t.customer_id, t.contract_id, t.contract_item, t.zone, t.trailer_1, t.use_stored_tare
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_truck t
ORDER BY t.truck_id
