-- The order whose row_id is in the parameter row_id. The order table keeps no date of change:
-- the quote is dated the day it is printed.
SELECT c.row_id, NULL AS ml_uuid, { fn CURDATE() } AS last_modified, c.customer_id, c.customer_row_id, c.contract_id,
       c.description, c.owner, c.internal_contract_id, c.purchase_order, c.source_id, c.company_id, c.contract_type,
       c.effective_date, c.expiry_date, c.material_taxes_payable, c.delivery_taxes_payable, c.ticket_table, c.ticket_unit,
       c.invoice_unit, c.print_ticket, c.print_barcode, c.print_daily_total, c.print_contract_total, c.phone1_description,
       c.phone1, c.phone2_description, c.phone2, c.contact_name, c.contact_email, c.contact_other, c.location_latitude,
       c.location_longitude
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_contract c
WHERE c.row_id = :row_id
ORDER BY c.row_id
