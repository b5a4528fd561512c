-- Version: 1
-- The change table of the event alerter. The program reads no messages of SQL Anywhere, so a
-- trigger raises an event by adding its name here, for example
--     INSERT INTO "dba".vndrel30_db_event (event_name) VALUES ('AddTicket');
-- and every computer's alerter reads the rows after the last one it has seen.
IF NOT EXISTS (SELECT * FROM SYS.SYSTABLE WHERE table_name = 'vndrel30_db_event') THEN
CREATE TABLE "dba".vndrel30_db_event (
    event_id BIGINT NOT NULL DEFAULT AUTOINCREMENT PRIMARY KEY,
    event_name VARCHAR(64) NOT NULL,
    event_argument VARCHAR(255),
    event_time TIMESTAMP NOT NULL DEFAULT CURRENT TIMESTAMP
)
END IF;
