SELECT *
FROM vndrel30_systab
