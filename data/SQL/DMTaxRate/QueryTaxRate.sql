-- The order of the rates is the order in which taxes on taxes are charged.
SELECT *
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_tax_rate
ORDER BY tax_id
