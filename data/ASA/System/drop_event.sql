-- Drops the database event named by the macro event_name.
DROP EVENT "&event_name"
