-- Version: 1
-- The drying table of a material: shrinkage and drying cost by moisture.
IF OBJECT_ID(N'dba.vndrel30_material_drying', N'U') IS NULL
CREATE TABLE "dba".vndrel30_material_drying (
    row_id INTEGER IDENTITY(1,1) PRIMARY KEY,
    material_row_id INTEGER NOT NULL,
    moisture FLOAT,
    shrinkage FLOAT,
    drying_cost FLOAT
);
