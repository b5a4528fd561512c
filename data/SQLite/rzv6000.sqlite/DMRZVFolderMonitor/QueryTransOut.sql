SELECT * FROM trans_out ORDER BY E_TransactionNumber
