-- Version: 1
-- The users of the database and their rights: a bcrypt hash of the password (none when the
-- user may not connect) and "Y"/"N" authorities. "N" in user_group marks a user. A row is no
-- login of the server: the program creates and drops no SQL Server login.
IF OBJECT_ID(N'dba.vndrel30_user_account', N'U') IS NULL
CREATE TABLE "dba".vndrel30_user_account (
    user_name VARCHAR(254) NOT NULL PRIMARY KEY,
    user_group CHAR(1) NOT NULL DEFAULT 'N',
    password VARCHAR(254),
    password_hash VARCHAR(128),
    dbaauth CHAR(1) NOT NULL DEFAULT 'N',
    resourceauth CHAR(1) NOT NULL DEFAULT 'N',
    remotedbaauth CHAR(1) NOT NULL DEFAULT 'N',
    remarks VARCHAR(MAX)
);
