-- Version: 1
-- Upgrades while column is missing: moisture
-- The grading of an agricultural load: its moisture grade with the shrinkage and drying cost
-- the material's drying table gives for it, its test weight and fines; of the drying table's
-- type, so that a ticket keeps what the drying table holds.
ALTER TABLE "&table_name"
    ADD COLUMN IF NOT EXISTS moisture DOUBLE,
    ADD COLUMN IF NOT EXISTS shrinkage DOUBLE,
    ADD COLUMN IF NOT EXISTS drying_cost DOUBLE,
    ADD COLUMN IF NOT EXISTS test_weight DOUBLE,
    ADD COLUMN IF NOT EXISTS fines DOUBLE;
