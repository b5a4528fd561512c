-- The conversion factors of every ticket of one ticket table from its ticket unit, after the
-- unit table was rewritten for another measurement system. The table's triggers stay off except
-- the one that calculates the ticket-unit weights, so the weights follow the new factors.
-- Macros: table_name, trigger_name (the weight trigger of the table).
ALTER TABLE "&table_name" DISABLE TRIGGER USER;
ALTER TABLE "&table_name" ENABLE TRIGGER "&trigger_name";
UPDATE "&table_name" SET conversion_factor_1 = (SELECT conversion_factor_1 FROM vndrel30_measurement_unit WHERE unit_id = "&table_name".ticket_unit);
UPDATE "&table_name" SET conversion_factor_2 = (SELECT conversion_factor_2 FROM vndrel30_measurement_unit WHERE unit_id = "&table_name".ticket_unit);
ALTER TABLE "&table_name" ENABLE TRIGGER USER;
