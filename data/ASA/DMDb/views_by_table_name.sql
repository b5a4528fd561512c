SELECT DISTINCT v.viewname AS name
FROM SYS.SYSVIEWS v
WHERE v.viewtext LIKE '%' || :table_name || '%'
ORDER BY v.viewname
