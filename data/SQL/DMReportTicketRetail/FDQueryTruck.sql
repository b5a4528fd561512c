-- The truck of each chosen ticket; allowed is the lower of its two gross weight limits.
SELECT t1.serial_number, t1.truck_id, k.driver, k.owner, k.description, k.tare_date, k.vehicle_type, k.vehicle_licence,
       k.vehicle_licence_expiry, k.vehicle_registration, k.agw, k.rgw,
       CASE WHEN k.agw < k.rgw THEN k.agw ELSE k.rgw END AS allowed,
       CASE WHEN k.agw < k.rgw THEN 'AGW' ELSE 'RGW' END AS allowed_label,
       k.image_driver_signature, k.use_image_driver_signature
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_truck k ON k.truck_id = t1.truck_id
&where_clause
ORDER BY t1.serial_number
