-- Version: 1
-- The derived weights of a new ticket: total tare and net in the scale unit, the weights in the
-- ticket unit (factor 1, truncated, then rounded to tens; the net signed) and the quantity net_3
-- (factor 2, to hundredths with ties to even). The ticket of an update is handled by the
-- trigger of the next script (one trigger serves one operation here).
DROP TRIGGER IF EXISTS "&trigger_name";
CREATE TRIGGER "&trigger_name" BEFORE INSERT ON "&table_name"
FOR EACH ROW
BEGIN
    SET NEW.total_tare = COALESCE(NEW.tare, 0) + COALESCE(NEW.trailer_1_tare, 0) + COALESCE(NEW.trailer_2_tare, 0);
    SET NEW.net = ABS(COALESCE(NEW.gross, 0) - NEW.total_tare);
    SET NEW.ticket_gross = (vd_trunc_mul(NEW.conversion_factor_1, NEW.gross) + 5) DIV 10 * 10;
    SET NEW.ticket_tare = (vd_trunc_mul(NEW.conversion_factor_1, NEW.tare) + 5) DIV 10 * 10;
    SET NEW.ticket_trailer_1_tare = (vd_trunc_mul(NEW.conversion_factor_1, NEW.trailer_1_tare) + 5) DIV 10 * 10;
    SET NEW.ticket_trailer_2_tare = (vd_trunc_mul(NEW.conversion_factor_1, NEW.trailer_2_tare) + 5) DIV 10 * 10;
    SET NEW.ticket_total_tare = NEW.ticket_tare + NEW.ticket_trailer_1_tare + NEW.ticket_trailer_2_tare;
    SET NEW.ticket_net = NEW.ticket_gross - NEW.ticket_total_tare;
    SET NEW.net_3 = vd_round_product(NEW.conversion_factor_2, NEW.net, 2);
    SET NEW.last_modified = NOW();
END;
