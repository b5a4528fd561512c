-- The companies; addr3 joins city, province and postal code where the engine can.
SELECT "company_id", "name", "addr1", "addr2",
{IF ASA} ((("city" + (if "province" IS NOT NULL then ', ' else ' ' endif)) + "province") + '  ') + "postal_code" "addr3", {FI}
{IF MSSQL} ((("city" + (CASE WHEN "province" IS NULL THEN ' ' ELSE ', ' END)) + "province") + '  ') + "postal_code" "addr3", {FI}
{IF PG} CONCAT("city", { fn IIF("province" IS NULL, ' ', ', ') }, "province", '  ', "postal_code") "addr3", {FI}
{IF SQLITE} NULL "addr3", {FI}
       "city", "province", "postal_code", "phone1_description", "phone1", "phone2_description", "phone2", "logo_image",
       { fn IIF("logo_image" IS NULL, 1, 0) } "is_logo_image_null", "gst_registration", "print_ticket_heading", "email",
       "website", "location_latitude", "location_longitude"
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"vndrel30_company_info"
