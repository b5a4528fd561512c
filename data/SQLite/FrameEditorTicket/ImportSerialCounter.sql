-- A serial counter is only ever raised: to the greatest of its own value and the serial numbers
-- in use in the table and its companion (deleted tickets keep their serial numbers there).
UPDATE sqlite_sequence SET seq = MAX(seq,
    COALESCE((SELECT MAX(serial_number) FROM "&table_name"), 0),
    COALESCE((SELECT MAX(serial_number) FROM "&other_table"), 0))
WHERE name = :counted_table
