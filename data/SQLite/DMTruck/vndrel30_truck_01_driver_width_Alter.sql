-- Version: 1
-- A truck's driver holds as many characters as the ticket's driver it is copied to (60, not 24).
-- SQLite keeps a column's declared width only in the table's definition, so the table is made
-- anew with its rows, its row numbers and its triggers; nothing else refers to its columns.
CREATE TEMP TABLE vndrel30_truck_kept AS SELECT * FROM vndrel30_truck;
CREATE TEMP TABLE vndrel30_truck_kept_sequence AS SELECT seq FROM sqlite_sequence WHERE name = 'vndrel30_truck';
DROP TABLE vndrel30_truck;
CREATE TABLE vndrel30_truck (
    row_id INTEGER PRIMARY KEY AUTOINCREMENT,
    truck_id VARCHAR(24) NOT NULL UNIQUE,
    owner VARCHAR(24),
    driver VARCHAR(60),
    description VARCHAR(60),
    vehicle_type VARCHAR(20),
    tare INTEGER DEFAULT 0,
    trailer_1_tare INTEGER DEFAULT 0,
    trailer_2_tare INTEGER DEFAULT 0,
    total_tare INTEGER DEFAULT 0,
    tare_date TIMESTAMP,
    manual_tare INTEGER DEFAULT 0,
    agw INTEGER DEFAULT 0,
    rgw INTEGER DEFAULT 0,
    allowed INTEGER DEFAULT 0,
    allow_overloads INTEGER DEFAULT 0,
    vehicle_licence VARCHAR(30),
    vehicle_licence_expiry DATE,
    vehicle_registration VARCHAR(30),
    image_driver BLOB,
    image_driver_licence BLOB,
    image_driver_signature BLOB,
    use_image_driver_signature INTEGER DEFAULT 0,
    customer_id VARCHAR(24),
    contract_id VARCHAR(24),
    contract_item VARCHAR(40),
    zone VARCHAR(24),
    use_last_customer_id INTEGER DEFAULT 0,
    use_last_contract INTEGER DEFAULT 0,
    use_last_contract_item INTEGER DEFAULT 0,
    use_last_zone INTEGER DEFAULT 0,
    trailer_1 VARCHAR(24),
    trailer_2 VARCHAR(24),
    phone1_description VARCHAR(30),
    phone1 VARCHAR(30),
    phone2_description VARCHAR(30),
    phone2 VARCHAR(30),
    contact_name VARCHAR(60),
    contact_email VARCHAR(100),
    contact_other VARCHAR(100),
    payroll_code VARCHAR(20),
    use_stored_tare INTEGER DEFAULT 0
);
INSERT INTO vndrel30_truck (row_id, truck_id, owner, driver, description, vehicle_type, tare, trailer_1_tare, trailer_2_tare, total_tare, tare_date, manual_tare, agw, rgw, allowed, allow_overloads, vehicle_licence, vehicle_licence_expiry, vehicle_registration, image_driver, image_driver_licence, image_driver_signature, use_image_driver_signature, customer_id, contract_id, contract_item, zone, use_last_customer_id, use_last_contract, use_last_contract_item, use_last_zone, trailer_1, trailer_2, phone1_description, phone1, phone2_description, phone2, contact_name, contact_email, contact_other, payroll_code, use_stored_tare)
    SELECT row_id, truck_id, owner, driver, description, vehicle_type, tare, trailer_1_tare, trailer_2_tare, total_tare, tare_date, manual_tare, agw, rgw, allowed, allow_overloads, vehicle_licence, vehicle_licence_expiry, vehicle_registration, image_driver, image_driver_licence, image_driver_signature, use_image_driver_signature, customer_id, contract_id, contract_item, zone, use_last_customer_id, use_last_contract, use_last_contract_item, use_last_zone, trailer_1, trailer_2, phone1_description, phone1, phone2_description, phone2, contact_name, contact_email, contact_other, payroll_code, use_stored_tare FROM vndrel30_truck_kept;
UPDATE sqlite_sequence SET seq = MAX(seq, COALESCE((SELECT MAX(seq) FROM vndrel30_truck_kept_sequence), 0)) WHERE name = 'vndrel30_truck';
INSERT INTO sqlite_sequence (name, seq) SELECT 'vndrel30_truck', seq FROM vndrel30_truck_kept_sequence
    WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = 'vndrel30_truck');
DROP TABLE vndrel30_truck_kept;
DROP TABLE vndrel30_truck_kept_sequence;
CREATE TRIGGER IF NOT EXISTS vndrel30_truck_insert AFTER INSERT ON vndrel30_truck
BEGIN
    SELECT pg_notify('AddTruck', '');
END;
CREATE TRIGGER IF NOT EXISTS vndrel30_truck_update AFTER UPDATE ON vndrel30_truck
BEGIN
    SELECT pg_notify('UpdateTruck', '');
END;
CREATE TRIGGER IF NOT EXISTS vndrel30_truck_delete AFTER DELETE ON vndrel30_truck
BEGIN
    SELECT pg_notify('DeleteTruck', '');
END;
