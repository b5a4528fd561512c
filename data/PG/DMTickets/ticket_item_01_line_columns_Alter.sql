-- Version: 1
-- Upgrades while column: row_id
-- Brings an item table of the first layout (key row_id, description, tare and net only) to the
-- line columns of today, keeping its rows: the key becomes serial_number, the description
-- item_description, and the item unit's tare and net of the old lines, which were kept in tare
-- and net, are copied into item_tare and item_net. A table made with today's layout has no
-- row_id and is left alone.
ALTER TABLE "&table_name" RENAME COLUMN row_id TO serial_number;
ALTER TABLE "&table_name" RENAME COLUMN description TO item_description;
ALTER TABLE "&table_name"
    ADD COLUMN ticket_number INTEGER,
    ADD COLUMN ticket_date TIMESTAMP,
    ADD COLUMN ticket_date_date DATE,
    ADD COLUMN time_in TIMESTAMP,
    ADD COLUMN shipto_note TEXT,
    ADD COLUMN net_3 DOUBLE PRECISION,
    ADD COLUMN conversion_factor_1 DOUBLE PRECISION,
    ADD COLUMN conversion_factor_2 DOUBLE PRECISION,
    ADD COLUMN item_tare DOUBLE PRECISION,
    ADD COLUMN item_net DOUBLE PRECISION,
    ADD COLUMN ticket_gross INTEGER,
    ADD COLUMN ticket_tare INTEGER,
    ADD COLUMN ticket_net INTEGER,
    ADD COLUMN ticket_trailer_1_tare INTEGER,
    ADD COLUMN ticket_trailer_2_tare INTEGER,
    ADD COLUMN ticket_total_tare INTEGER;
UPDATE "&table_name" SET item_tare = tare, item_net = net;
