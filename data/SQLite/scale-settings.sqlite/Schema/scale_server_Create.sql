-- The status page of a scale.
CREATE TABLE scale_server (
  name TEXT NOT NULL PRIMARY KEY,
  port INTEGER,
  update_interval INTEGER
);
