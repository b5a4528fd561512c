-- New rows of the ticket table in table_name (where_clause keeps the read empty), and the row
-- read back for the customer's CSV file: its columns, in this order, are the file's.
SELECT serial_number, ticket_number, ml_uuid, parent_serial_number, ticket_date, ticket_date_date, time_in, weighed_by,
  truck_id, vehicle_type, carrier_id, driver, trailer_1, trailer_2, customer_id, contract_id, company_id, item,
  material_code, source, zone, gross, tare, trailer_1_tare, trailer_2_tare, total_tare, net, manual_gross, manual_tare,
  ticket_unit, conversion_factor_1, conversion_factor_2, ticket_gross, ticket_tare, ticket_trailer_1_tare,
  ticket_trailer_2_tare, ticket_total_tare, ticket_net, net_3, note
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name"
&where_clause
