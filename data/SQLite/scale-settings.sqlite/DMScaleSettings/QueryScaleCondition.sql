SELECT row_id, name, description, msg, condition_str, pos, enabled, severity FROM scale_condition ORDER BY name, row_id
