SELECT * FROM scale_display_scale_layout ORDER BY name
