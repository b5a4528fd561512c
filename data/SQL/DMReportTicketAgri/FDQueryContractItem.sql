-- The items of the orders of the selected tickets, by the order's row id (where_clause); the
-- totals to date include their adjustments.
SELECT contract_id, item, description, ticket_unit, loads_today, loads_to_date + loads_to_date_adjustment "loads_to_date",
       quantity_today, quantity_to_date + quantity_to_date_adjustment "quantity_to_date", print_daily_total,
       print_contract_total, print_barcode, cost_code, quantity_plan, unit_price, additional_fee, minimum_charge,
       pct_discount, invoice_unit, taxes_payable, date_first_load, date_last_load, parent_name
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"vndrel30_contract_item"
&where_clause
ORDER BY "contract_id", "item"
