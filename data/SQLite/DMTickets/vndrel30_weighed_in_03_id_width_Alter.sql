-- Version: 1
-- A weighed-in load holds its truck, trailers and customer as long as the trucks and customers
-- lists keep them (24 characters, not 20).
-- SQLite keeps a column's declared width only in the table's definition and stores text of any
-- length: the definition is changed in place (the columns keep their text affinity, so nothing
-- stored changes), which keeps the table's rows, numbers and triggers as they are.
PRAGMA writable_schema = ON;
UPDATE sqlite_master SET sql = replace(replace(replace(replace(sql,
        'truck_id VARCHAR(20)', 'truck_id VARCHAR(24)'),
        'trailer_1 VARCHAR(20)', 'trailer_1 VARCHAR(24)'),
        'trailer_2 VARCHAR(20)', 'trailer_2 VARCHAR(24)'),
        'customer_id VARCHAR(20)', 'customer_id VARCHAR(24)')
    WHERE type = 'table' AND name = 'vndrel30_weighed_in';
PRAGMA writable_schema = RESET;
