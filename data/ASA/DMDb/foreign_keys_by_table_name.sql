SELECT role AS name
FROM SYS.SYSFOREIGNKEYS
WHERE foreign_tname = :table_name
ORDER BY role
