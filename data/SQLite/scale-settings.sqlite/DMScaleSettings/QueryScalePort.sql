SELECT * FROM scale_port ORDER BY name
