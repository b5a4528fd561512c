-- The phone descriptions in use ("Cell", "Fax" ...), for the pick list of the phone columns.
SELECT phone1_description AS description FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_carrier WHERE phone1_description IS NOT NULL AND phone1_description <> ''
UNION
SELECT phone2_description FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_carrier WHERE phone2_description IS NOT NULL AND phone2_description <> ''
UNION
SELECT phone1_description FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_driver WHERE phone1_description IS NOT NULL AND phone1_description <> ''
UNION
SELECT phone2_description FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_driver WHERE phone2_description IS NOT NULL AND phone2_description <> ''
ORDER BY 1
