SELECT name, port, update_interval FROM server ORDER BY name
