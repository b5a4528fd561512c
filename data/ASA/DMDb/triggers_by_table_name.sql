SELECT trigname AS name
FROM SYS.SYSTRIGGERS
WHERE tname = :table_name
ORDER BY trigname
