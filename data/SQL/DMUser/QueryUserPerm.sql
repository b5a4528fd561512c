SELECT user_name, user_group, password, password_hash, dbaauth, resourceauth, remotedbaauth, remarks
FROM {IF MSSQL}"dba".{FI}vndrel30_user_account
ORDER BY user_name
