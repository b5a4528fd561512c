SELECT *
FROM "dba".vndrel30_systab
