-- The pins of the traffic signal of a card reader (and its commands), any number per reader,
-- each with the picture of its lamp.
CREATE TABLE condition (
  row_id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT NOT NULL,
  description TEXT,
  msg TEXT,
  condition_str TEXT,
  pos INTEGER,
  enabled INTEGER,
  severity INTEGER,
  state_image BLOB
);

CREATE INDEX condition_name ON condition (name);
