-- Version: 1
-- The price rules that give customers and order items their discounts.
CREATE TABLE IF NOT EXISTS vndrel30_price_rule (
    row_id INTEGER NOT NULL AUTO_INCREMENT PRIMARY KEY,
    rule_name VARCHAR(40) NOT NULL UNIQUE,
    adjustment_type VARCHAR(10),
    adjustment_value DOUBLE DEFAULT 0
);
