-- Status markers and commands of a scale, any number per scale.
CREATE TABLE scale_condition (
  row_id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT NOT NULL,
  description TEXT,
  msg TEXT,
  condition_str TEXT,
  pos INTEGER,
  enabled INTEGER,
  severity INTEGER
);

CREATE INDEX scale_condition_name ON scale_condition (name);
