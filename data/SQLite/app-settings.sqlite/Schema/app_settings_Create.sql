-- The per-computer settings: one row per key of a group, both matched without regard to case.
CREATE TABLE app_settings (
  "group" TEXT NOT NULL COLLATE NOCASE,
  id TEXT NOT NULL COLLATE NOCASE,
  data_type INTEGER NOT NULL DEFAULT 3,
  value TEXT NOT NULL DEFAULT ''
);

CREATE UNIQUE INDEX app_settings_key ON app_settings ("group", id);
