-- Loads by Material: the number of loads and the net quantity of each material over the
-- tickets of the chosen days. The chart screen sets the ticket table and the where clause.
SELECT COALESCE(t1.material_code, '') AS "Group Name",
       COUNT(*) AS "Loads",
       COALESCE(SUM(t1.net), 0) AS "Quantity"
FROM "&table_name" t1
&where_clause
GROUP BY t1.material_code
ORDER BY 1
