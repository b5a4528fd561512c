-- Version: 1
-- The drying table of a material: shrinkage and drying cost by moisture.
CREATE TABLE IF NOT EXISTS vndrel30_material_drying (
    row_id INTEGER PRIMARY KEY AUTOINCREMENT,
    material_row_id INTEGER NOT NULL,
    moisture REAL,
    shrinkage REAL,
    drying_cost REAL
);
