SELECT rowid, "group", id, data_type, value FROM app_settings
