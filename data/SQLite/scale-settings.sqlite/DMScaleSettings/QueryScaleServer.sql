SELECT name, port, update_interval FROM scale_server ORDER BY name
