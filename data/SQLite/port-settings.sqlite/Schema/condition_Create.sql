-- Status conditions and commands of a device, any number per device.
CREATE TABLE condition (
  row_id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT NOT NULL,
  description TEXT,
  msg TEXT,
  condition_str TEXT,
  pos INTEGER,
  enabled INTEGER,
  severity INTEGER
);

CREATE INDEX condition_name ON condition (name);
