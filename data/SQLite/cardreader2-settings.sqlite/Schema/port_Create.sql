-- The connection to a device: serial line, TCP or UDP.
CREATE TABLE port (
  name TEXT NOT NULL PRIMARY KEY,
  device_layer INTEGER,
  port_name TEXT,
  ip_address TEXT,
  tcp_port TEXT,
  mode INTEGER,
  baud_rate INTEGER,
  parity INTEGER,
  data_bits INTEGER,
  stop_bits INTEGER,
  time_out INTEGER,
  delay_after_port_close INTEGER,
  send_raw_string INTEGER
);
