-- Version: 1
-- The drying table of a material: shrinkage and drying cost by moisture.
CREATE TABLE IF NOT EXISTS "dba".vndrel30_material_drying (
    row_id INTEGER NOT NULL DEFAULT AUTOINCREMENT PRIMARY KEY,
    material_row_id INTEGER NOT NULL,
    moisture DOUBLE,
    shrinkage DOUBLE,
    drying_cost DOUBLE
);
