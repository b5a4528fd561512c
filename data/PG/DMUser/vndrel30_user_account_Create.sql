-- Version: 1
-- The users of the database and their rights: a bcrypt hash of the password (none when the
-- user may not connect) and "Y"/"N" authorities. "N" in user_group marks a user.
CREATE TABLE IF NOT EXISTS vndrel30_user_account (
    user_name VARCHAR(63) NOT NULL PRIMARY KEY,
    user_group CHAR(1) NOT NULL DEFAULT 'N',
    password VARCHAR(254),
    password_hash VARCHAR(128),
    dbaauth CHAR(1) NOT NULL DEFAULT 'N',
    resourceauth CHAR(1) NOT NULL DEFAULT 'N',
    remotedbaauth CHAR(1) NOT NULL DEFAULT 'N',
    remarks TEXT
);
