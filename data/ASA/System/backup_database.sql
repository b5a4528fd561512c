-- Writes a backup of the connected database, its file and its transaction log, into the folder
-- given as the first argument; the log is renamed there and a new one is started.
BACKUP DATABASE DIRECTORY '&1' TRANSACTION LOG RENAME;
