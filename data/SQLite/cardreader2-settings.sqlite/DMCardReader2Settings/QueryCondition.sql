SELECT row_id, name, description, msg, condition_str, pos, enabled, severity, state_image FROM condition ORDER BY name, row_id
