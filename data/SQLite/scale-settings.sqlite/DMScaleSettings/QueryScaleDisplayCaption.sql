SELECT * FROM scale_display_scale_caption ORDER BY name
