-- The trucks of the selected tickets, by row id (where_clause); allowed is the smaller of the
-- two gross weights, and allowed_label says which.
SELECT "truck_id", "driver", "owner", "description", "tare_date", "vehicle_type", "vehicle_licence",
       "vehicle_licence_expiry", "vehicle_registration", "agw", "rgw", { fn IIF(agw < rgw, agw, rgw) } "allowed",
       { fn IIF(agw < rgw, 'AGW', 'RGW') } "allowed_label", "image_driver_signature", "use_image_driver_signature"
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"vndrel30_truck"
&where_clause
