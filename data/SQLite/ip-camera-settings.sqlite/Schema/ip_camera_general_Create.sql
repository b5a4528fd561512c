-- One row per camera of this computer; name is the camera's key and its sort order.
CREATE TABLE ip_camera_general (
  name TEXT NOT NULL PRIMARY KEY,
  device_type INTEGER,
  video_device_index INTEGER,
  video_device TEXT,
  description TEXT,
  url TEXT,
  user_name TEXT,
  password TEXT,
  video_format INTEGER,
  video_resolution INTEGER,
  enabled INTEGER,
  capture_operation INTEGER,
  scale_name TEXT
);
