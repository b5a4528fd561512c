SELECT name, start_condition, start_string, end_condition, end_string, length FROM data_packet ORDER BY name
