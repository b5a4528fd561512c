-- Version: 1
-- The derived weights again whenever a weight or a conversion factor of a ticket changes.
DROP TRIGGER IF EXISTS "&trigger_name";
CREATE TRIGGER "&trigger_name" AFTER UPDATE OF gross, tare, trailer_1_tare, trailer_2_tare, conversion_factor_1, conversion_factor_2
ON "&table_name"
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
        net_3 = vd_round_product(conversion_factor_2, abs(coalesce(gross, 0) - (coalesce(tare, 0) + coalesce(trailer_1_tare, 0) + coalesce(trailer_2_tare, 0))), 2)
    WHERE serial_number = NEW.serial_number;
END;
