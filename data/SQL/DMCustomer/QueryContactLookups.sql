-- The values in use that the pick lists of the customer editors offer.
SELECT city, NULL AS job_title, phone1_description, phone2_description, NULL AS salutation FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_customer
UNION ALL
SELECT city, NULL, phone1_description, phone2_description, NULL FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_customer_shipping
UNION ALL
SELECT city, job_title, phone1_description, phone2_description, salutation FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_customer_contact
