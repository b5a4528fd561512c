-- After an import: every total tare is the sum of its truck's three tares again, as a file of
-- another system may give the tares alone.
UPDATE {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_truck
SET total_tare = COALESCE(tare, 0) + COALESCE(trailer_1_tare, 0) + COALESCE(trailer_2_tare, 0)
WHERE COALESCE(total_tare, 0) <> COALESCE(tare, 0) + COALESCE(trailer_1_tare, 0) + COALESCE(trailer_2_tare, 0)
