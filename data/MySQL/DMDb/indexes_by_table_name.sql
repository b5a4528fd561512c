-- Indexes made for the table. The primary key and unique constraints stay.
SELECT DISTINCT index_name AS name
FROM information_schema.statistics
WHERE table_schema = DATABASE() AND table_name = :table_name AND non_unique = 1
ORDER BY index_name
