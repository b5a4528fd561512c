-- Writes a copy of the connected database, its file and its transaction log, into the folder
-- given as the first argument; the database goes on with its log as it is.
BACKUP DATABASE DIRECTORY '&1';
