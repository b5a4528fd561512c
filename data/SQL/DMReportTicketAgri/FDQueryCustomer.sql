-- The customers.
SELECT "customer_id", "name", "addr1", "addr2", "city", "province", "postal_code", "phone1_description", "phone1",
       "phone2_description", "phone2", "contact_name", "contact_email", "contact_other", "credit_limit", "balance",
       "payment_terms"
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"vndrel30_customer"
ORDER BY "customer_id"
