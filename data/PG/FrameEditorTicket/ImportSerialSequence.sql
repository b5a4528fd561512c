-- The sequence that numbers the table's serial_number, as the server named it.
SELECT pg_get_serial_sequence(:table_name, 'serial_number') AS sequence_name
