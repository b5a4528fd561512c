SELECT * FROM trans_out
