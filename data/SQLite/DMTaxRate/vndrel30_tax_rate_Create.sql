-- Version: 1
-- The taxes, fees and surcharges that materials, customers and orders name by their tax id.
-- type: 0 invoice amount, 1 net weight, 2 fee, 3 delivery surcharge, 4 material surcharge; tag bits 1 refundable, 2 summary, 4 taxable.
CREATE TABLE IF NOT EXISTS vndrel30_tax_rate (
    row_id INTEGER PRIMARY KEY AUTOINCREMENT,
    tax_id VARCHAR(20) NOT NULL UNIQUE,
    description VARCHAR(60),
    rate REAL DEFAULT 0,
    type INTEGER DEFAULT 0,
    tag INTEGER DEFAULT 0,
    acctg_ar_code VARCHAR(30),
    acctg_ap_code VARCHAR(30)
);
