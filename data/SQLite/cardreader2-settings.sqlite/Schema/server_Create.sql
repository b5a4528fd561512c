-- The status page of a device.
CREATE TABLE server (
  name TEXT NOT NULL PRIMARY KEY,
  port INTEGER,
  update_interval INTEGER
);
