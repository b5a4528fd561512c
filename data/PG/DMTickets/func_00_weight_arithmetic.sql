-- Version: 1
-- The weight arithmetic of the ticket triggers, as the program does it.
-- vd_trunc_mul: factor times weight truncated toward zero. The product is formed in double
-- precision and its rounding error recovered exactly (split products), so that a product just
-- below a whole number (0.7 times 50) truncates to the number below it; a result outside the
-- integer range is an error.
CREATE OR REPLACE FUNCTION vd_trunc_mul(f double precision, w integer) RETURNS integer AS $$
DECLARE
    p double precision;
    t double precision;
    c double precision;
    fh double precision;
    fl double precision;
    wh double precision;
    wl double precision;
    e double precision;
BEGIN
    IF f IS NULL OR w IS NULL THEN
        RETURN 0;
    END IF;
    p := f * w;
    t := trunc(p);
    IF t = p AND p <> 0 THEN
        c := 134217729.0 * f;
        fh := c - (c - f);
        fl := f - fh;
        wh := (w / 65536) * 65536.0;
        wl := w - wh;
        e := ((fh * wh - p) + fh * wl + fl * wh) + fl * wl;
        IF p > 0 AND e < 0 THEN
            t := t - 1;
        ELSIF p < 0 AND e > 0 THEN
            t := t + 1;
        END IF;
    END IF;
    RETURN t::integer;
END;
$$ LANGUAGE plpgsql IMMUTABLE;
-- vd_round_product: x times y rounded to the given decimals, ties to even.
CREATE OR REPLACE FUNCTION vd_round_product(x double precision, y double precision, digits integer) RETURNS double precision AS $$
    SELECT round(coalesce(x, 0) * coalesce(y, 0) * power(10::double precision, digits)) / power(10::double precision, digits)
$$ LANGUAGE sql IMMUTABLE;
