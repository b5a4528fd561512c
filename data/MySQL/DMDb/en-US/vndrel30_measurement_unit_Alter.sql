-- Version: 1
-- The imperial (US) unit set. Each unit is brought to these values, and added when missing.
-- A weight unit's second measure is the quantity a load is priced and totalled in (tons or
-- tonnes), the ticket's net_3. Running the script again changes nothing.

UPDATE vndrel30_measurement_unit SET description = 'Pounds', unit_type = 1, grad_size = 20, unit_label_1 = 'lb', conversion_factor_1 = 1, rounding_precision_1 = 1, unit_label_2 = 'ton', conversion_factor_2 = 0.0005, rounding_precision_2 = 0.01 WHERE unit_id = 'lb';
INSERT INTO vndrel30_measurement_unit (unit_id, description, unit_type, grad_size, unit_label_1, conversion_factor_1, rounding_precision_1, unit_label_2, conversion_factor_2, rounding_precision_2)
SELECT 'lb', 'Pounds', 1, 20, 'lb', 1, 1, 'ton', 0.0005, 0.01 FROM DUAL
WHERE NOT EXISTS (SELECT * FROM vndrel30_measurement_unit WHERE unit_id = 'lb');

UPDATE vndrel30_measurement_unit SET description = 'Tons', unit_type = 1, grad_size = 0.01, unit_label_1 = 'ton', conversion_factor_1 = 0.0005, rounding_precision_1 = 0.01, unit_label_2 = 'ton', conversion_factor_2 = 0.0005, rounding_precision_2 = 0.01 WHERE unit_id = 'IT';
INSERT INTO vndrel30_measurement_unit (unit_id, description, unit_type, grad_size, unit_label_1, conversion_factor_1, rounding_precision_1, unit_label_2, conversion_factor_2, rounding_precision_2)
SELECT 'IT', 'Tons', 1, 0.01, 'ton', 0.0005, 0.01, 'ton', 0.0005, 0.01 FROM DUAL
WHERE NOT EXISTS (SELECT * FROM vndrel30_measurement_unit WHERE unit_id = 'IT');

UPDATE vndrel30_measurement_unit SET description = 'Kilograms', unit_type = 1, grad_size = 10, unit_label_1 = 'kg', conversion_factor_1 = 0.45359237, rounding_precision_1 = 1, unit_label_2 = 'MT', conversion_factor_2 = 0.00045359237, rounding_precision_2 = 0.01 WHERE unit_id = 'kg';
INSERT INTO vndrel30_measurement_unit (unit_id, description, unit_type, grad_size, unit_label_1, conversion_factor_1, rounding_precision_1, unit_label_2, conversion_factor_2, rounding_precision_2)
SELECT 'kg', 'Kilograms', 1, 10, 'kg', 0.45359237, 1, 'MT', 0.00045359237, 0.01 FROM DUAL
WHERE NOT EXISTS (SELECT * FROM vndrel30_measurement_unit WHERE unit_id = 'kg');

UPDATE vndrel30_measurement_unit SET description = 'Metric Tonnes', unit_type = 1, grad_size = 0.01, unit_label_1 = 'MT', conversion_factor_1 = 0.00045359237, rounding_precision_1 = 0.01, unit_label_2 = 'MT', conversion_factor_2 = 0.00045359237, rounding_precision_2 = 0.01 WHERE unit_id = 'MT';
INSERT INTO vndrel30_measurement_unit (unit_id, description, unit_type, grad_size, unit_label_1, conversion_factor_1, rounding_precision_1, unit_label_2, conversion_factor_2, rounding_precision_2)
SELECT 'MT', 'Metric Tonnes', 1, 0.01, 'MT', 0.00045359237, 0.01, 'MT', 0.00045359237, 0.01 FROM DUAL
WHERE NOT EXISTS (SELECT * FROM vndrel30_measurement_unit WHERE unit_id = 'MT');

UPDATE vndrel30_measurement_unit SET description = 'Each', unit_type = 2, grad_size = 1, unit_label_1 = 'ea', conversion_factor_1 = 1, rounding_precision_1 = 1, unit_label_2 = 'ea', conversion_factor_2 = 1, rounding_precision_2 = 1 WHERE unit_id = 'EA';
INSERT INTO vndrel30_measurement_unit (unit_id, description, unit_type, grad_size, unit_label_1, conversion_factor_1, rounding_precision_1, unit_label_2, conversion_factor_2, rounding_precision_2)
SELECT 'EA', 'Each', 2, 1, 'ea', 1, 1, 'ea', 1, 1 FROM DUAL
WHERE NOT EXISTS (SELECT * FROM vndrel30_measurement_unit WHERE unit_id = 'EA');
