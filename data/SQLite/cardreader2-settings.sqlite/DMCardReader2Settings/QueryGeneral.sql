SELECT name, type, description, measurement_system, increment_size, certification_date, certification_id, certified_by, inspection_date, inspection_id, inspected_by FROM general ORDER BY name
