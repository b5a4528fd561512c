-- Version: 1
-- The weight arithmetic of the ticket triggers, as the program does it.
-- vd_trunc_mul: factor times weight truncated toward zero. The product is formed in double
-- precision and its rounding error recovered exactly (split products), so that a product just
-- below a whole number (0.7 times 50) truncates to the number below it; a result outside the
-- integer range is an error.
DROP FUNCTION IF EXISTS vd_trunc_mul;
CREATE FUNCTION vd_trunc_mul(f DOUBLE, w INTEGER) RETURNS INTEGER DETERMINISTIC
BEGIN
    DECLARE p, t, c, fh, fl, wh, wl, e DOUBLE;
    IF f IS NULL OR w IS NULL THEN
        RETURN 0;
    END IF;
    SET p = f * w;
    SET t = TRUNCATE(p, 0);
    IF t = p AND p <> 0 THEN
        SET c = 134217729e0 * f;
        SET fh = c - (c - f);
        SET fl = f - fh;
        SET wh = (w DIV 65536) * 65536e0;
        SET wl = w - wh;
        SET e = ((fh * wh - p) + fh * wl + fl * wh) + fl * wl;
        IF p > 0 AND e < 0 THEN
            SET t = t - 1;
        ELSEIF p < 0 AND e > 0 THEN
            SET t = t + 1;
        END IF;
    END IF;
    IF t < -2147483648 OR t > 2147483647 THEN
        SIGNAL SQLSTATE '22003' SET MESSAGE_TEXT = 'integer out of range';
    END IF;
    RETURN t;
END;
-- vd_round_product: x times y rounded to the given decimals, ties to even.
DROP FUNCTION IF EXISTS vd_round_product;
CREATE FUNCTION vd_round_product(x DOUBLE, y DOUBLE, digits INTEGER) RETURNS DOUBLE DETERMINISTIC
BEGIN
    DECLARE v, r, s DOUBLE;
    SET s = POW(10, digits);
    SET v = COALESCE(x, 0) * COALESCE(y, 0) * s;
    SET r = FLOOR(v);
    IF v - r > 0.5e0 OR (v - r = 0.5e0 AND MOD(r, 2) <> 0) THEN
        SET r = r + 1;
    END IF;
    RETURN r / s;
END;
