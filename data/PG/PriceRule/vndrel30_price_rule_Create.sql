-- Version: 2
-- The price rules that give customers, orders, order items and zones their discounts, by
-- name (pr_rule_name of those tables): an adjustment by percent or by amount, the dates it is
-- meant for, whether it is enabled or exclusive, and a rounding that only "None" uses today.
CREATE TABLE IF NOT EXISTS vndrel30_price_rule (
    price_rule_id SERIAL PRIMARY KEY,
    rule_name VARCHAR(40) NOT NULL UNIQUE,
    description VARCHAR(80),
    is_active INTEGER DEFAULT 1,
    is_exclusive INTEGER DEFAULT 0,
    start_date DATE,
    end_date DATE,
    adjustment_type VARCHAR(10) DEFAULT 'Percent',
    adjustment_value DOUBLE PRECISION DEFAULT 0,
    rounding_type VARCHAR(10) DEFAULT 'None',
    rounding_value DOUBLE PRECISION DEFAULT 0,
    created_at TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
    last_modified TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
    created_by VARCHAR(40)
);
