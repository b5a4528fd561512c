-- The companies that orders sell for.
SELECT company_id, name, contact_email
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_company_info
ORDER BY company_id
