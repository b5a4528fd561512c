-- Version: 1
-- A truck's driver holds as many characters as the ticket's driver it is copied to (60, not 24).
ALTER TABLE "dba".vndrel30_truck ALTER driver VARCHAR(60);
