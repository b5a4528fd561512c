-- The price rules, by name.
SELECT *
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_price_rule
ORDER BY rule_name
