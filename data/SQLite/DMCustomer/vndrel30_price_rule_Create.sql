-- Version: 1
-- The price rules that give customers and order items their discounts.
CREATE TABLE IF NOT EXISTS vndrel30_price_rule (
    row_id INTEGER PRIMARY KEY AUTOINCREMENT,
    rule_name VARCHAR(40) NOT NULL UNIQUE,
    adjustment_type VARCHAR(10),
    adjustment_value REAL DEFAULT 0
);
