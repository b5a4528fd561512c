SELECT t1.material_code AS material, COUNT(*) AS loads, SUM(t1.net) AS net_total
FROM &table_name t1
&where_clause
GROUP BY t1.material_code
ORDER BY t1.material_code
