-- The sequence that numbers serial_number in the table, as the server named it.
SELECT pg_get_serial_sequence(:quoted_table, 'serial_number') AS sequence_name
