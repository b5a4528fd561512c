SELECT name, start_condition, start_string, end_condition, end_string, length FROM scale_data_packet ORDER BY name
