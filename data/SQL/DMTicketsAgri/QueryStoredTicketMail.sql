-- What the mail of a stored ticket says and whom it goes to: the ticket's own keys and lines,
-- read from its row (macro table_name: the checked ticket table; parameter serial_number).
SELECT ticket_date, truck_id, customer_id, contract_id, company_id, item, material_code, placed_at, station, tare, net, note
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name"
WHERE serial_number = :serial_number
