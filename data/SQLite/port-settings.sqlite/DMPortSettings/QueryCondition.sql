SELECT row_id, name, description, msg, condition_str, pos, enabled, severity FROM condition ORDER BY name, row_id
