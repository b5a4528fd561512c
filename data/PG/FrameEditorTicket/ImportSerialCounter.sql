-- A serial counter is only ever raised: to the greatest of its own value and the serial numbers
-- in use in the table and its companion (deleted tickets keep their serial numbers there).
SELECT setval(s.seq, m.top)
FROM (SELECT CAST(:sequence_name AS regclass) AS seq) s,
LATERAL (SELECT GREATEST(pg_sequence_last_value(s.seq),
                         (SELECT MAX(serial_number) FROM "&table_name"),
                         (SELECT MAX(serial_number) FROM "&other_table")) AS top) m
WHERE m.top IS NOT NULL
