-- The charges of the range that an invoice bills as a fixed sum rather than quantity x price:
-- a material or haul line raised to its minimum charge, and the material's and the haul rate's
-- fee of each ticket. An order of Sage 300 carries quantities only and Sage 300 prices them
-- itself, so none of these can reach it; the export refuses a range that holds any.
-- charge_kind: 1 material minimum, 2 material fee, 3 haul minimum, 4 haul fee.
SELECT t1.invoice_number AS invoice_number,
       t1.ticket_number AS ticket_number,
       1 AS charge_kind,
       CASE WHEN ci.row_id IS NULL THEN mt.material_code ELSE ci.item END AS item,
       {fn IFNULL(CASE WHEN ci.row_id IS NULL THEN mt.minimum_charge ELSE ci.minimum_charge END, 0)} AS amount
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
LEFT JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_measurement_unit qu ON qu.unit_id = t1.item_uom
--#include Pricing/TicketPriceSource.sql
WHERE t1.invoice_number >= :invoice_number_first AND t1.invoice_number <= :invoice_number_last
AND t1.parent_serial_number = -2
AND {fn IFNULL(CASE WHEN ci.row_id IS NULL THEN mt.minimum_charge ELSE ci.minimum_charge END, 0)} <> 0
AND {fn ROUND_MONEY({fn INVOICE_QUANTITY(qu.unit_type, t1.item_qty, t1.net_3, t1.net, t1.ticket_unit, t1.item_uom, t1.conversion_factor_2, qu.conversion_factor_2)}, {fn IFNULL(CASE WHEN ci.row_id IS NULL THEN mt.unit_price ELSE ci.unit_price END, 0)}, 2)}
    < {fn IFNULL(CASE WHEN ci.row_id IS NULL THEN mt.minimum_charge ELSE ci.minimum_charge END, 0)}
UNION ALL
SELECT t1.invoice_number AS invoice_number,
       t1.ticket_number AS ticket_number,
       2 AS charge_kind,
       CASE WHEN ci.row_id IS NULL THEN mt.material_code ELSE ci.item END AS item,
       CASE WHEN ci.row_id IS NULL THEN mt.additional_fee ELSE ci.additional_fee END AS amount
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
--#include Pricing/TicketPriceSource.sql
WHERE t1.invoice_number >= :invoice_number_first AND t1.invoice_number <= :invoice_number_last
AND t1.parent_serial_number = -2
AND {fn IFNULL(CASE WHEN ci.row_id IS NULL THEN mt.additional_fee ELSE ci.additional_fee END, 0)} <> 0
UNION ALL
SELECT t1.invoice_number AS invoice_number,
       t1.ticket_number AS ticket_number,
       3 AS charge_kind,
       hr.zone AS item,
       hr.minimum_charge AS amount
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_haul_rate hr ON hr.contract_id = t1.contract_id AND hr.zone = t1.zone AND hr.vehicle_type = t1.vehicle_type
WHERE t1.invoice_number >= :invoice_number_first AND t1.invoice_number <= :invoice_number_last
AND t1.parent_serial_number = -2
AND hr.charge_rate <> 0
AND {fn IFNULL(hr.minimum_charge, 0)} <> 0
AND {fn ROUND_MONEY({fn IFNULL(t1.net_3, 0)}, hr.charge_rate, 2)} < hr.minimum_charge
UNION ALL
SELECT t1.invoice_number AS invoice_number,
       t1.ticket_number AS ticket_number,
       4 AS charge_kind,
       hr.zone AS item,
       hr.charge_fee AS amount
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}vndrel30_haul_rate hr ON hr.contract_id = t1.contract_id AND hr.zone = t1.zone AND hr.vehicle_type = t1.vehicle_type
WHERE t1.invoice_number >= :invoice_number_first AND t1.invoice_number <= :invoice_number_last
AND t1.parent_serial_number = -2
AND {fn IFNULL(hr.charge_fee, 0)} <> 0
ORDER BY 1, 2, 3
