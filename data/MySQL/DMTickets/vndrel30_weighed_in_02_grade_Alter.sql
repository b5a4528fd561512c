-- Version: 1
-- A weighed-in load keeps the grade entered at weigh-in (moisture, the shrinkage and drying
-- cost of the grain's drying table, test weight and fines); the weigh-out starts from it.
ALTER TABLE vndrel30_weighed_in ADD COLUMN IF NOT EXISTS moisture DOUBLE;
ALTER TABLE vndrel30_weighed_in ADD COLUMN IF NOT EXISTS shrinkage DOUBLE;
ALTER TABLE vndrel30_weighed_in ADD COLUMN IF NOT EXISTS drying_cost DOUBLE;
ALTER TABLE vndrel30_weighed_in ADD COLUMN IF NOT EXISTS test_weight DOUBLE;
ALTER TABLE vndrel30_weighed_in ADD COLUMN IF NOT EXISTS fines DOUBLE;
