-- Where the indicator strings of a scale are sent again.
CREATE TABLE scale_udp_client (
  name TEXT NOT NULL PRIMARY KEY,
  ip_address TEXT,
  port INTEGER,
  enabled INTEGER,
  format INTEGER,
  format_string TEXT
);
