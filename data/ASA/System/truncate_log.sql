-- Truncates the transaction log of the connected database without writing a backup.
BACKUP DATABASE DIRECTORY '' TRANSACTION LOG ONLY TRANSACTION LOG TRUNCATE;
