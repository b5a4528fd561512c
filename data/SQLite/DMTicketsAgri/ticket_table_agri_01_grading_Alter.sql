-- Version: 1
-- Upgrades while column is missing: moisture
-- The grading of an agricultural ticket: moisture, the shrinkage and drying cost the material's
-- drying table gives for it, test weight and fines; of the drying table's type.
ALTER TABLE "&table_name" ADD COLUMN moisture REAL;
ALTER TABLE "&table_name" ADD COLUMN shrinkage REAL;
ALTER TABLE "&table_name" ADD COLUMN drying_cost REAL;
ALTER TABLE "&table_name" ADD COLUMN test_weight REAL;
ALTER TABLE "&table_name" ADD COLUMN fines REAL;
