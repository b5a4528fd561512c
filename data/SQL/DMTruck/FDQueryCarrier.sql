-- The carriers that may own a truck.
SELECT row_id, carrier_id, name, city, phone1, contact_name, contact_email
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_carrier
ORDER BY carrier_id
