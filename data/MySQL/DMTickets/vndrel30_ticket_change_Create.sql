-- Version: 1
-- Every ticket stored, changed or deleted, in the order the database took it: a computer whose
-- lists have no database events reads what changed since its last read and reads those tickets
-- again, instead of its whole list at each save.
CREATE TABLE IF NOT EXISTS vndrel30_ticket_change (
    change_id BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,
    table_name VARCHAR(63) NOT NULL,
    serial_number INTEGER NOT NULL
);
