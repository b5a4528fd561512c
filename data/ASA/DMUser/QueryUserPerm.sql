SELECT user_name, user_group, CAST(NULL AS VARCHAR(1)) AS password, password AS password_hash, dbaauth, resourceauth,
remotedbaauth, remarks
FROM SYS.SYSUSERPERM
ORDER BY user_name
