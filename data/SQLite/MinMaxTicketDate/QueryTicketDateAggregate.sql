-- The earliest or latest value of a date column of a ticket table, taken apart into year, month
-- and day, since SQLite keeps dates and times as text.
SELECT
strftime('%Y', (SELECT &aggregate_name(&col_name) FROM "&table_name")),
strftime('%m', (SELECT &aggregate_name(&col_name) FROM "&table_name")),
strftime('%d', (SELECT &aggregate_name(&col_name) FROM "&table_name"))
