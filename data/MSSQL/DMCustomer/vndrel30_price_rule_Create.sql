-- Version: 1
-- The price rules that give customers and order items their discounts.
IF OBJECT_ID(N'dba.vndrel30_price_rule', N'U') IS NULL
CREATE TABLE "dba".vndrel30_price_rule (
    row_id INTEGER IDENTITY(1,1) PRIMARY KEY,
    rule_name VARCHAR(40) NOT NULL UNIQUE,
    adjustment_type VARCHAR(10),
    adjustment_value FLOAT DEFAULT 0
);
