UPDATE {IF ASA}dba.{FI}{IF MSSQL}dba.{FI}vndrel30_ticket_number_printer
SET printer_name = :printer_name
WHERE (printer_name IS NULL OR { fn LENGTH(printer_name) } = 0)
