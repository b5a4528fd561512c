-- The animated change of the shown weight.
CREATE TABLE scale_display_scale_animation (
  name TEXT NOT NULL PRIMARY KEY,
  enabled INTEGER,
  transition_effect INTEGER,
  transition_effect_mode INTEGER,
  interval INTEGER
);
