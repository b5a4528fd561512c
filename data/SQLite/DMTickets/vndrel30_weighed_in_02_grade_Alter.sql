-- Version: 1
-- Upgrades while column is missing: moisture
-- A weighed-in load keeps the grade entered at weigh-in (moisture, the shrinkage and drying
-- cost of the grain's drying table, test weight and fines); the weigh-out starts from it.
ALTER TABLE vndrel30_weighed_in ADD COLUMN moisture REAL;
ALTER TABLE vndrel30_weighed_in ADD COLUMN shrinkage REAL;
ALTER TABLE vndrel30_weighed_in ADD COLUMN drying_cost REAL;
ALTER TABLE vndrel30_weighed_in ADD COLUMN test_weight REAL;
ALTER TABLE vndrel30_weighed_in ADD COLUMN fines REAL;
