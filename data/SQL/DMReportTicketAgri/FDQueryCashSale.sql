-- The cash sales of the tickets of one ticket table.
SELECT "row_id", "serial_number", "ticket_table", "payment_total", "payment_method", "payment_reference", "print_details",
       "material_unit_price", "material_additional_fee", material_minimum_charge, material_pct_discount,
       material_discounted_unit_price, material_sub_total, "material_invoice_unit", "material_taxes_payable",
       "material_payment_details", "material_tax", "material_tax_details", "delivery_unit_price",
       "delivery_additional_fee", delivery_minimum_charge, delivery_pct_discount, delivery_discounted_unit_price,
       delivery_sub_total, "delivery_invoice_unit", "delivery_taxes_payable", "delivery_payment_details", "delivery_tax",
       "delivery_tax_details"
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"vndrel30_ticket_cash_sale"
WHERE "ticket_table" = :table_name
