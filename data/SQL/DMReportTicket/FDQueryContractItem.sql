-- The items of the orders of the opened tickets, by the order row id.
SELECT *
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_contract_item
&where_clause
