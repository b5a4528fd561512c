-- The trucks of the opened tickets, by row id.
SELECT *
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_truck
&where_clause
