-- How the indicator strings of a scale are framed.
CREATE TABLE scale_data_packet (
  name TEXT NOT NULL PRIMARY KEY,
  start_condition INTEGER,
  start_string TEXT,
  end_condition INTEGER,
  end_string TEXT,
  length INTEGER
);
