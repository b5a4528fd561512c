-- Version: 1
-- Upgrades while column: row_id
-- Brings an item table of the first layout (key row_id, description, tare and net only) to the
-- line columns of today, keeping its rows: the key becomes serial_number, the description
-- item_description, and the item unit's tare and net of the old lines, which were kept in tare
-- and net, are copied into item_tare and item_net. A table made with today's layout has no
-- row_id and is left alone. The columns change in one statement, whole or not at all.
ALTER TABLE "&table_name"
    RENAME COLUMN row_id TO serial_number,
    RENAME COLUMN description TO item_description,
    ADD COLUMN ticket_number INTEGER,
    ADD COLUMN ticket_date DATETIME,
    ADD COLUMN ticket_date_date DATE,
    ADD COLUMN time_in DATETIME,
    ADD COLUMN shipto_note TEXT,
    ADD COLUMN net_3 DOUBLE,
    ADD COLUMN conversion_factor_1 DOUBLE,
    ADD COLUMN conversion_factor_2 DOUBLE,
    ADD COLUMN item_tare DOUBLE,
    ADD COLUMN item_net DOUBLE,
    ADD COLUMN ticket_gross INTEGER,
    ADD COLUMN ticket_tare INTEGER,
    ADD COLUMN ticket_net INTEGER,
    ADD COLUMN ticket_trailer_1_tare INTEGER,
    ADD COLUMN ticket_trailer_2_tare INTEGER,
    ADD COLUMN ticket_total_tare INTEGER;
UPDATE "&table_name" SET item_tare = tare, item_net = net;
