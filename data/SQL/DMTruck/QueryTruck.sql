-- The trucks and trailers; days_since_last_tared is the whole days since the tare was stored.
SELECT *,
{IF SQLITE}CAST(julianday('now', 'localtime') - julianday(tare_date) AS INTEGER){FI}
{IF PG}(CURRENT_DATE - CAST(tare_date AS DATE)){FI}
{IF MYSQL}DATEDIFF(CURRENT_DATE, tare_date){FI}
{IF MSSQL}DATEDIFF(day, tare_date, GETDATE()){FI}
{IF ASA}DATEDIFF(day, tare_date, CURRENT DATE){FI} AS days_since_last_tared
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_truck
ORDER BY truck_id
