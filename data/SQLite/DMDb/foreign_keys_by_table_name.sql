-- SQLite keeps foreign keys inside the definition of the table: there is none to drop alone.
SELECT name
FROM sqlite_master
WHERE 1 = 0 AND name = :table_name
