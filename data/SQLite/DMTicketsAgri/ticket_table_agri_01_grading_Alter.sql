-- Version: 1
-- Upgrades while column is missing: moisture
-- The grading of an agricultural load: its moisture grade with the shrinkage and drying cost
-- the material's drying table gives for it, its test weight and fines; of the drying table's
-- type, so that a ticket keeps what the drying table holds.
ALTER TABLE "&table_name" ADD COLUMN moisture REAL;
ALTER TABLE "&table_name" ADD COLUMN shrinkage REAL;
ALTER TABLE "&table_name" ADD COLUMN drying_cost REAL;
ALTER TABLE "&table_name" ADD COLUMN test_weight REAL;
ALTER TABLE "&table_name" ADD COLUMN fines REAL;
