-- Version: 1
-- The containers of a material, with their tare and quantity.
IF OBJECT_ID(N'dba.vndrel30_material_container', N'U') IS NULL
CREATE TABLE "dba".vndrel30_material_container (
    row_id INTEGER IDENTITY(1,1) PRIMARY KEY,
    material_row_id INTEGER NOT NULL,
    description VARCHAR(60),
    tare INTEGER DEFAULT 0,
    qty FLOAT DEFAULT 0
);
