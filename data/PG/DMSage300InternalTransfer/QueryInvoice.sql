-- The transfer headers: one per posted ticket of the invoice range, numbered by its ticket
-- number and dated yyyymmdd by its ticket date.
SELECT '1' AS "RECTYPE",
       t1.ticket_number AS "TRANFENSEQ",
       'Ticket ' || t1.ticket_number AS "HDRDESC",
       TO_CHAR(t1.ticket_date_date, 'YYYYMMDD') AS "TRANSDATE",
       COALESCE(t1.truck_id, '') AS "REFERENCE",
       '1' AS "DOCTYPE"
FROM "&table_name" t1
WHERE t1.invoice_number >= :invoice_number_first AND t1.invoice_number <= :invoice_number_last
AND t1.parent_serial_number = -2
ORDER BY t1.ticket_number
