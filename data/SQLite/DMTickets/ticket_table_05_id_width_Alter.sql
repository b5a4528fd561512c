-- Version: 1
-- A ticket holds its truck, carrier, trailers and customer as long as the trucks, carriers and
-- customers lists keep them (24 characters, not 20).
-- SQLite keeps a column's declared width only in the table's definition and stores text of any
-- length: the definition is changed in place (the columns keep their text affinity, so nothing
-- stored changes), which keeps the table's rows, numbers, indexes and triggers as they are.
-- A trailer's carrier (carrier_id_trailer_1, _2) is widened with its trailer.
PRAGMA writable_schema = ON;
UPDATE sqlite_master SET sql = replace(replace(replace(replace(replace(sql,
        'truck_id VARCHAR(20)', 'truck_id VARCHAR(24)'),
        'carrier_id VARCHAR(20)', 'carrier_id VARCHAR(24)'),
        'trailer_1 VARCHAR(20)', 'trailer_1 VARCHAR(24)'),
        'trailer_2 VARCHAR(20)', 'trailer_2 VARCHAR(24)'),
        'customer_id VARCHAR(20)', 'customer_id VARCHAR(24)')
    WHERE type = 'table' AND name = {lit &table_name};
PRAGMA writable_schema = RESET;
