-- Version: 4
-- The time of every change of a ticket, and the count and time of edits of a complete ticket
-- (who edited it the program writes: SQLite knows no user). Numbering a new ticket is no edit.
-- A grain ticket's grade (columns other tables lack, which SQLite takes here all the same) is
-- edited like any other column.
DROP TRIGGER IF EXISTS "&trigger_name";
CREATE TRIGGER "&trigger_name" AFTER UPDATE OF
    ml_uuid, parent_serial_number, invoice_number, ticket_number, ticket_date, time_in,
    weighed_by, truck_id, vehicle_type, carrier_id, driver, driver_on_scale,
    trailer_1, trailer_2, carrier_id_trailer_1, carrier_id_trailer_2, customer_id, contract_id,
    purchase_order, company_id, item, material_code, source, item_cost_code,
    zone, placed_at, station, gross, tare, trailer_1_tare,
    trailer_2_tare, manual_gross, manual_tare, overload, ticket_unit, conversion_factor_1,
    conversion_factor_2, item_qty, item_uom, item_description, item_tare, item_rate,
    item_discount_pct, item_discount_unit_price, item_sub_total, item_taxes_payable, item_tax_total, item_total,
    payment_method, payment_reference, shipto_name, shipto_addr1, shipto_addr2, shipto_city,
    shipto_province, shipto_postal_code, shipto_phone1_description, shipto_phone1, shipto_phone2_description, shipto_phone2,
    shipto_contact_name, shipto_contact_email, shipto_contact_other, shipto_note, note,
    moisture, shrinkage, drying_cost, test_weight, fines
ON "&table_name"
WHEN OLD.ticket_number IS NOT NULL OR NEW.ticket_number IS NULL
BEGIN
    UPDATE "&table_name" SET
        last_modified = datetime('now', 'localtime'),
        edit_count = CASE WHEN OLD.parent_serial_number = -2 THEN coalesce(edit_count, 0) + 1 ELSE edit_count END,
        edit_date = CASE WHEN OLD.parent_serial_number = -2 THEN datetime('now', 'localtime') ELSE edit_date END
    WHERE serial_number = NEW.serial_number;
END;
