-- The products of every order; the list follows the chosen order by contract_row_id.
SELECT row_id, contract_row_id, item, material_code, description, source, ticket_unit, ticket_table, parent_name
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_contract_item
ORDER BY contract_row_id, item
