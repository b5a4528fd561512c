SELECT * FROM scale_display_scale_animation ORDER BY name
