-- Version: 1
-- The change table of the event alerter. SQL Server reports no events to the program, so a
-- trigger raises one by adding its name here, for example
--     INSERT INTO "dba".vndrel30_db_event (event_name) VALUES ('AddTicket');
-- and every computer's alerter reads the rows after the last one it has seen.
IF OBJECT_ID(N'dba.vndrel30_db_event', N'U') IS NULL
CREATE TABLE "dba".vndrel30_db_event (
    event_id BIGINT IDENTITY(1,1) PRIMARY KEY,
    event_name NVARCHAR(64) NOT NULL,
    event_argument NVARCHAR(255),
    event_time DATETIME2(0) NOT NULL DEFAULT SYSDATETIME()
);
