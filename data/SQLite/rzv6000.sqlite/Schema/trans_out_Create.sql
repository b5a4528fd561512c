-- The transactions of the RZV6000 weighing terminal, one row per transaction, with the columns
-- of its transaction file "Trans-Out.txt". Dates, times and identifiers are kept as the terminal
-- writes them; weights as numbers, decimals included.
CREATE TABLE trans_out (
  E_TransactionNumber BIGINT NOT NULL PRIMARY KEY,
  E_TransactionDate VARCHAR(20),
  E_TransactionTime VARCHAR(20),
  E_ScaleID VARCHAR(20),
  E_TruckID VARCHAR(40),
  E_CustomerID VARCHAR(40),
  E_ProductID VARCHAR(40),
  E_RunGrossWt_MTN NUMERIC(12,3),
  E_RunTareWt_MTN NUMERIC(12,3),
  E_RunNetWt_MTN NUMERIC(12,3)
);
