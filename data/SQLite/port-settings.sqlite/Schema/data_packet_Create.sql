-- How the bytes of a device are cut into packets, and where the text stands in a packet.
CREATE TABLE data_packet (
  name TEXT NOT NULL PRIMARY KEY,
  start_condition INTEGER,
  start_string TEXT,
  end_condition INTEGER,
  end_string TEXT,
  length INTEGER
);
