-- Version: 1
-- The taxes, fees and surcharges that materials, customers and orders name by their tax id.
-- type: 0 invoice amount, 1 net weight, 2 fee, 3 delivery surcharge, 4 material surcharge; tag bits 1 refundable, 2 summary, 4 taxable.
IF OBJECT_ID(N'dba.vndrel30_tax_rate', N'U') IS NULL
CREATE TABLE "dba".vndrel30_tax_rate (
    row_id INTEGER IDENTITY(1,1) PRIMARY KEY,
    tax_id VARCHAR(20) NOT NULL UNIQUE,
    description VARCHAR(60),
    rate FLOAT DEFAULT 0,
    type INTEGER DEFAULT 0,
    tag INTEGER DEFAULT 0,
    acctg_ar_code VARCHAR(30),
    acctg_ap_code VARCHAR(30)
);
