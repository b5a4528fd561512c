UPDATE app_settings SET value = :value WHERE rowid = :rowid
