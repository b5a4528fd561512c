SELECT constraint_name AS name
FROM information_schema.table_constraints
WHERE table_schema = DATABASE() AND table_name = :table_name AND constraint_type = 'FOREIGN KEY'
ORDER BY constraint_name
