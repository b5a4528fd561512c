INSERT INTO app_settings ("group", id, data_type, value) VALUES (:group, :id, :data_type, :value)
