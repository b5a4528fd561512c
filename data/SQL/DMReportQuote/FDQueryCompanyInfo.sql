-- The seller: the company of the order, whose company_id is in the parameter company_id; addr3
-- is its city, province and postal code on one line.
SELECT c.company_id, c.name, c.addr1, c.addr2,
       { fn CONCAT({ fn CONCAT({ fn CONCAT({ fn CONCAT({ fn IFNULL(c.city, '') }, CASE WHEN c.province IS NULL THEN ' ' ELSE ', ' END) },
                                            { fn IFNULL(c.province, '') }) }, '  ') }, { fn IFNULL(c.postal_code, '') }) } AS addr3,
       c.city, c.province, c.postal_code, c.phone1_description, c.phone1, c.phone2_description, c.phone2, c.logo_image,
       CASE WHEN c.logo_image IS NULL THEN 1 ELSE 0 END AS is_logo_image_null,
       c.gst_registration, c.print_ticket_heading, c.email, c.website, c.location_latitude, c.location_longitude
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_company_info c
WHERE c.company_id = :company_id
ORDER BY c.company_id
