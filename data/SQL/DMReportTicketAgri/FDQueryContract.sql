-- The orders of the selected tickets, by row id (where_clause).
SELECT "contract_id", "owner", "description", "internal_contract_id", "contract_type"
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"vndrel30_contract"
&where_clause
