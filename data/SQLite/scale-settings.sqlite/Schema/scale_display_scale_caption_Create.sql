-- The caption drawn on the gauge of a scale.
CREATE TABLE scale_display_scale_caption (
  name TEXT NOT NULL PRIMARY KEY,
  font_color INTEGER,
  font_name TEXT,
  font_size INTEGER,
  font_style INTEGER,
  use_own_font INTEGER,
  visible INTEGER,
  pos_factor_x REAL,
  pos_factor_y REAL,
  rotation_angle REAL
);
