-- The conversion factors of every ticket of one ticket table from its ticket unit, after the
-- unit table was rewritten for another measurement system. Macro: table_name.
UPDATE "&table_name" SET conversion_factor_1 = (SELECT conversion_factor_1 FROM vndrel30_measurement_unit WHERE unit_id = "&table_name".ticket_unit);
UPDATE "&table_name" SET conversion_factor_2 = (SELECT conversion_factor_2 FROM vndrel30_measurement_unit WHERE unit_id = "&table_name".ticket_unit);
