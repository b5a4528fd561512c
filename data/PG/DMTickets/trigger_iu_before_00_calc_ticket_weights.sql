-- Version: 1
-- The derived weights of a ticket whenever it is stored: total tare and net in the scale unit,
-- the weights in the ticket unit (factor 1, truncated, then rounded to tens; the net signed) and
-- the quantity net_3 (factor 2, to hundredths with ties to even).
CREATE OR REPLACE FUNCTION vndrel30_ticket_calc_weights() RETURNS trigger AS $$
BEGIN
    NEW.total_tare := coalesce(NEW.tare, 0) + coalesce(NEW.trailer_1_tare, 0) + coalesce(NEW.trailer_2_tare, 0);
    NEW.net := abs(coalesce(NEW.gross, 0) - NEW.total_tare);
    NEW.ticket_gross := (vd_trunc_mul(NEW.conversion_factor_1, NEW.gross) + 5) / 10 * 10;
    NEW.ticket_tare := (vd_trunc_mul(NEW.conversion_factor_1, NEW.tare) + 5) / 10 * 10;
    NEW.ticket_trailer_1_tare := (vd_trunc_mul(NEW.conversion_factor_1, NEW.trailer_1_tare) + 5) / 10 * 10;
    NEW.ticket_trailer_2_tare := (vd_trunc_mul(NEW.conversion_factor_1, NEW.trailer_2_tare) + 5) / 10 * 10;
    NEW.ticket_total_tare := NEW.ticket_tare + NEW.ticket_trailer_1_tare + NEW.ticket_trailer_2_tare;
    NEW.ticket_net := NEW.ticket_gross - NEW.ticket_total_tare;
    NEW.net_3 := vd_round_product(NEW.conversion_factor_2, NEW.net, 2);
    RETURN NEW;
END;
$$ LANGUAGE plpgsql;
DROP TRIGGER IF EXISTS "&trigger_name" ON "&table_name";
CREATE TRIGGER "&trigger_name" BEFORE INSERT OR UPDATE ON "&table_name"
FOR EACH ROW EXECUTE FUNCTION vndrel30_ticket_calc_weights();
