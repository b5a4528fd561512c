-- The first year with tickets from the given day on. The "Jump to year" menu asks once per year
-- that has tickets (and once more to find none), each answered from the index on the ticket day,
-- so a table of many years of tickets is never read whole at an apply.
SELECT { fn YEAR(MIN(t1.ticket_date_date)) } c1
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
WHERE t1.ticket_date_date >= :from_day
