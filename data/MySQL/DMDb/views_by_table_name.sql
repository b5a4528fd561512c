-- Views whose text names the table (MySQL writes names in back quotes there).
SELECT table_name AS name
FROM information_schema.views
WHERE table_schema = DATABASE() AND view_definition LIKE CONCAT('%`', :table_name, '`%')
ORDER BY table_name
