-- Freight lines of the posted tickets of the invoice range, for the Sage 50 import file: the
-- net in the ticket unit (net_3) at the haul rate of the order, zone and vehicle type of the ticket, and the haul
-- fee once per ticket; line_kind keeps a ticket's rate line before its fee line. "Unit" keeps an
-- order line to the rate lines of one ticket unit.
SELECT t1.invoice_number AS "Invoice No",
       t1.ticket_number AS "ticket_number",
       t1.contract_id AS "Order No",
       {lit &invoice_date} AS "Entry Date",
       hr.zone AS "Item Number",
       {fn IFNULL(t1.net_3, 0)} AS "Quantity",
       {fn BILLED_PRICE({fn IFNULL(t1.net_3, 0)}, hr.charge_rate, {fn IFNULL(hr.minimum_charge, 0)})} AS "Price",
       {fn BILLED_MONEY({fn IFNULL(t1.net_3, 0)}, hr.charge_rate, {fn IFNULL(hr.minimum_charge, 0)})} AS "Amount",
       hr.taxes_payable AS "taxes_payable",
       1 AS "line_kind",
       {fn IFNULL(t1.net_3, 0)} AS "Net Quantity",
       t1.ticket_unit AS "Unit"
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_haul_rate hr ON hr.contract_id = t1.contract_id AND hr.zone = t1.zone AND hr.vehicle_type = t1.vehicle_type
WHERE t1.invoice_number BETWEEN :invoice_number_first AND :invoice_number_last
AND t1.parent_serial_number = -2
AND hr.charge_rate <> 0
UNION ALL
SELECT t1.invoice_number AS "Invoice No",
       t1.ticket_number AS "ticket_number",
       t1.contract_id AS "Order No",
       {lit &invoice_date} AS "Entry Date",
       hr.zone AS "Item Number",
       1.0 AS "Quantity",
       hr.charge_fee AS "Price",
       hr.charge_fee AS "Amount",
       hr.taxes_payable AS "taxes_payable",
       2 AS "line_kind",
       {fn IFNULL(t1.net_3, 0)} AS "Net Quantity",
       '' AS "Unit"
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_haul_rate hr ON hr.contract_id = t1.contract_id AND hr.zone = t1.zone AND hr.vehicle_type = t1.vehicle_type
WHERE t1.invoice_number BETWEEN :invoice_number_first AND :invoice_number_last
AND t1.parent_serial_number = -2
AND hr.charge_fee <> 0
ORDER BY 1, 2, 10
