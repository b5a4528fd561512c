-- The agricultural tickets of the ticket table in table_name, chosen by where_clause, with the
-- truck's allowed weight in the ticket unit (the ticket weights' rule: cut toward zero, then
-- the nearest ten), the unit labels of the ticket and of the item, and the load's grade with
-- what it takes off: the shrink (the shrinkage share of the net, to the hundredth), the net
-- after shrink and the drying charge (the drying cost per hundred of the net, to the cent), all
-- of the net in the ticket unit that the ticket prints beside them,
-- each worked out in decimal, an exact half to the even neighbour.
SELECT t1.serial_number, t1.ticket_number, t1.ticket_date, t1.ticket_date_date, t1.truck_id, t1.vehicle_type,
       t1.trailer_1, t1.trailer_2, t1.customer_id, t1.contract_id, t1.item, t1.source, t1.station, t1.material_code,
       t1.placed_at, t1.company_id, t1.manual_gross, t1.manual_tare, t1.overload, t1.purchase_order, t1.zone,
       t1.item_cost_code, t1.note, t1.net_3 "net2", t1.weighed_by, t1.driver_on_scale,
       t1.gross AS gross, t1.total_tare, t1.net, t2.allowed, t1.conversion_factor_1, t1.conversion_factor_2,
       t1.ticket_gross, t1.ticket_total_tare, t1.ticket_net,
       CASE WHEN t2.allowed IS NULL THEN NULL
            WHEN t1.conversion_factor_1 = 1 THEN t2.allowed
            ELSE (vd_trunc_mul(t1.conversion_factor_1, t2.allowed) + 5) {IF MYSQL}DIV{FI}{IF PG}/{FI}{IF SQLITE}/{FI}{IF MSSQL}/{FI}{IF ASA}/{FI} 10 * 10
       END ticket_allowed,
       t1.ticket_unit, t1.net_3, t5.unit_label_2 "unit_label_2", t1.tare, t1.trailer_1_tare, t1.trailer_2_tare,
       t1.ticket_tare, t1.ticket_trailer_1_tare, t1.ticket_trailer_2_tare, t1.item_qty, t1.item_uom,
       t4.unit_label_2 "item_uom_label", t1.time_in, t1.moisture, t1.shrinkage, t1.drying_cost, t1.test_weight, t1.fines,
       CASE WHEN t1.shrinkage IS NULL THEN NULL ELSE vd_round_product(t1.ticket_net, t1.shrinkage, 0) / 100 END shrink_weight,
       CASE WHEN t1.shrinkage IS NULL THEN NULL ELSE t1.ticket_net - vd_round_product(t1.ticket_net, t1.shrinkage, 0) / 100 END net_after_shrink,
       CASE WHEN t1.drying_cost IS NULL THEN NULL ELSE vd_round_product(t1.ticket_net, t1.drying_cost, 0) / 100 END drying_charge
FROM {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"&table_name" t1
LEFT OUTER JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"vndrel30_truck" t2 ON t2.truck_id = t1.truck_id
LEFT OUTER JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"vndrel30_measurement_unit" t4 ON t4.unit_id = t1.item_uom
LEFT OUTER JOIN {IF ASA}"dba".{FI}{IF MSSQL}"dba".{FI}"vndrel30_measurement_unit" t5 ON t5.unit_id = t1.ticket_unit
&where_clause
