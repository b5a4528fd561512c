-- Where the gauge scale sits inside its gauge.
CREATE TABLE scale_display_scale_layout (
  name TEXT NOT NULL PRIMARY KEY,
  pos_type INTEGER,
  pos_factor_x REAL,
  pos_factor_y REAL,
  pos_x INTEGER,
  pos_y INTEGER,
  height INTEGER,
  height_factor REAL,
  width INTEGER,
  width_factor REAL,
  stretch INTEGER
);
