-- Version: 1
-- The grading of an agricultural ticket: moisture, the shrinkage and drying cost the material's
-- drying table gives for it, test weight and fines; of the drying table's type.
ALTER TABLE "&table_name" ADD COLUMN IF NOT EXISTS moisture DOUBLE PRECISION;
ALTER TABLE "&table_name" ADD COLUMN IF NOT EXISTS shrinkage DOUBLE PRECISION;
ALTER TABLE "&table_name" ADD COLUMN IF NOT EXISTS drying_cost DOUBLE PRECISION;
ALTER TABLE "&table_name" ADD COLUMN IF NOT EXISTS test_weight DOUBLE PRECISION;
ALTER TABLE "&table_name" ADD COLUMN IF NOT EXISTS fines DOUBLE PRECISION;
