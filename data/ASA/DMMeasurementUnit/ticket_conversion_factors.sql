-- The conversion factors of every ticket of one ticket table from its ticket unit, after the
-- unit table was rewritten for another measurement system. Macro: table_name.
SET OPTION FIRE_TRIGGERS=OFF;
UPDATE "dba"."&table_name" AS t1 SET t1.conversion_factor_1 = (SELECT conversion_factor_1 FROM "dba".vndrel30_measurement_unit WHERE unit_id = t1.ticket_unit);
UPDATE "dba"."&table_name" AS t1 SET t1.conversion_factor_2 = (SELECT conversion_factor_2 FROM "dba".vndrel30_measurement_unit WHERE unit_id = t1.ticket_unit);
SET OPTION FIRE_TRIGGERS=ON;
