-- One row per device of this computer; name ties the rows of the other tables to it.
CREATE TABLE general (
  name TEXT NOT NULL PRIMARY KEY,
  type INTEGER,
  description TEXT,
  measurement_system INTEGER,
  increment_size REAL,
  certification_date DATE,
  certification_id TEXT,
  certified_by TEXT,
  inspection_date DATE,
  inspection_id TEXT,
  inspected_by TEXT
);
