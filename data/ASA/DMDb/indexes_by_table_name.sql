SELECT iname AS name
FROM SYS.SYSINDEXES
WHERE tname = :table_name AND indextype = 'Non-unique'
ORDER BY iname
