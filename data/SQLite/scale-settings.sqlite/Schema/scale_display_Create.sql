-- How the weight of a scale is shown.
CREATE TABLE scale_display (
  name TEXT NOT NULL PRIMARY KEY,
  caption_format TEXT,
  background_color INTEGER,
  pixel_color_on INTEGER,
  pixel_color_off INTEGER,
  pixel_color_error INTEGER,
  pixel_color_motion INTEGER,
  height INTEGER,
  width INTEGER,
  scale_type INTEGER,
  style_name TEXT,
  display_mode INTEGER,
  background_visible INTEGER,
  rotation_angle INTEGER
);
