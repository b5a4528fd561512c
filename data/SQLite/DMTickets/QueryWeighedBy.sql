-- The names tickets of the table were weighed by, for the weighed-by list: each name is the
-- first one after the one before it, found in the table's index on weighed_by, so the list costs
-- one index look-up per name however many tickets the table holds.
WITH RECURSIVE names (weighed_by) AS (
    SELECT MIN(t1.weighed_by) FROM "&table_name" t1
    UNION ALL
    SELECT (SELECT MIN(t2.weighed_by) FROM "&table_name" t2 WHERE t2.weighed_by > names.weighed_by)
    FROM names
    WHERE names.weighed_by IS NOT NULL
)
SELECT weighed_by
FROM names
WHERE weighed_by IS NOT NULL
ORDER BY weighed_by
