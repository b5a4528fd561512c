-- Version: 1
-- Upgrades while column: row_id
-- Brings a price-rule table of the first layout (row_id, rule_name, adjustment_type and
-- adjustment_value only) to the columns of today, keeping its rules and their names, which
-- customers and orders refer to. A table made with today's layout has no row_id and is left alone.
ALTER TABLE vndrel30_price_rule RENAME COLUMN row_id TO price_rule_id;
ALTER TABLE vndrel30_price_rule
    ADD COLUMN description VARCHAR(80),
    ADD COLUMN is_active INTEGER DEFAULT 1,
    ADD COLUMN is_exclusive INTEGER DEFAULT 0,
    ADD COLUMN start_date DATE,
    ADD COLUMN end_date DATE,
    ADD COLUMN rounding_type VARCHAR(10) DEFAULT 'None',
    ADD COLUMN rounding_value DOUBLE PRECISION DEFAULT 0,
    ADD COLUMN created_at TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
    ADD COLUMN last_modified TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
    ADD COLUMN created_by VARCHAR(40),
    ALTER COLUMN adjustment_type SET DEFAULT 'Percent';
UPDATE vndrel30_price_rule SET description = rule_name;
