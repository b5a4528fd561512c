-- Version: 1
-- Upgrades while column: row_id
-- Brings a price-rule table of the first layout (row_id, rule_name, adjustment_type and
-- adjustment_value only) to the columns of today, keeping its rules and their names, which
-- customers and orders refer to. A table made with today's layout has no row_id and is left alone.
ALTER TABLE vndrel30_price_rule RENAME COLUMN row_id TO price_rule_id;
ALTER TABLE vndrel30_price_rule ADD COLUMN description VARCHAR(80);
ALTER TABLE vndrel30_price_rule ADD COLUMN is_active INTEGER DEFAULT 1;
ALTER TABLE vndrel30_price_rule ADD COLUMN is_exclusive INTEGER DEFAULT 0;
ALTER TABLE vndrel30_price_rule ADD COLUMN start_date DATE;
ALTER TABLE vndrel30_price_rule ADD COLUMN end_date DATE;
ALTER TABLE vndrel30_price_rule ADD COLUMN rounding_type VARCHAR(10) DEFAULT 'None';
ALTER TABLE vndrel30_price_rule ADD COLUMN rounding_value REAL DEFAULT 0;
ALTER TABLE vndrel30_price_rule ADD COLUMN created_at TIMESTAMP;
ALTER TABLE vndrel30_price_rule ADD COLUMN last_modified TIMESTAMP;
ALTER TABLE vndrel30_price_rule ADD COLUMN created_by VARCHAR(40);
UPDATE vndrel30_price_rule SET description = rule_name, created_at = CURRENT_TIMESTAMP, last_modified = CURRENT_TIMESTAMP;
