-- Where every packet of a device is sent again over UDP.
CREATE TABLE udp_client (
  name TEXT NOT NULL PRIMARY KEY,
  ip_address TEXT,
  port INTEGER,
  enabled INTEGER,
  format INTEGER,
  format_string TEXT
);
