-- Version: 1
-- The derived weights of a new ticket: total tare and net in the scale unit, the weights in the
-- ticket unit (factor 1, truncated, then rounded to tens) and the quantity net_3 (factor 2, to
-- hundredths with ties to even). SQLite cannot change a row before it is stored, so the row is
-- updated right after; the ticket of an update is handled by the trigger of the next script.
DROP TRIGGER IF EXISTS "&trigger_name";
CREATE TRIGGER "&trigger_name" AFTER INSERT ON "&table_name"
BEGIN
    UPDATE "&table_name" SET
        total_tare = (coalesce(tare, 0) + coalesce(trailer_1_tare, 0) + coalesce(trailer_2_tare, 0)),
        net = abs(coalesce(gross, 0) - (coalesce(tare, 0) + coalesce(trailer_1_tare, 0) + coalesce(trailer_2_tare, 0))),
        ticket_gross = ((vd_trunc_mul(conversion_factor_1, gross) + 5) / 10 * 10),
        ticket_tare = ((vd_trunc_mul(conversion_factor_1, tare) + 5) / 10 * 10),
        ticket_trailer_1_tare = ((vd_trunc_mul(conversion_factor_1, trailer_1_tare) + 5) / 10 * 10),
        ticket_trailer_2_tare = ((vd_trunc_mul(conversion_factor_1, trailer_2_tare) + 5) / 10 * 10),
        ticket_total_tare = ((vd_trunc_mul(conversion_factor_1, tare) + 5) / 10 * 10) + ((vd_trunc_mul(conversion_factor_1, trailer_1_tare) + 5) / 10 * 10) + ((vd_trunc_mul(conversion_factor_1, trailer_2_tare) + 5) / 10 * 10),
        ticket_net = ((vd_trunc_mul(conversion_factor_1, gross) + 5) / 10 * 10) - (((vd_trunc_mul(conversion_factor_1, tare) + 5) / 10 * 10) + ((vd_trunc_mul(conversion_factor_1, trailer_1_tare) + 5) / 10 * 10) + ((vd_trunc_mul(conversion_factor_1, trailer_2_tare) + 5) / 10 * 10)),
        net_3 = vd_round_product(conversion_factor_2, abs(coalesce(gross, 0) - (coalesce(tare, 0) + coalesce(trailer_1_tare, 0) + coalesce(trailer_2_tare, 0))), 2),
        last_modified = datetime('now', 'localtime')
    WHERE serial_number = NEW.serial_number;
END;
