-- Version: 3
-- The weight arithmetic of the ticket triggers, exactly as the program does it: in numeric
-- (decimal) arithmetic, each floating value taken as its shortest text (0.7 is 0.7), so that
-- 0.7 times 50 is 35 and 25 times 0.001 is 0.025. The text of a double depends on
-- extra_float_digits; the functions set the value that gives the shortest exact text.
-- vd_trunc_mul: factor times weight cut toward zero; a result outside the integer range is an
-- error.
CREATE OR REPLACE FUNCTION vd_trunc_mul(f double precision, w integer) RETURNS integer AS $$
BEGIN
    IF f IS NULL OR w IS NULL THEN
        RETURN 0;
    END IF;
    RETURN trunc(f::text::numeric * w)::integer;
END;
$$ LANGUAGE plpgsql IMMUTABLE SET extra_float_digits = 1;
-- vd_round_product: x times y rounded to the given decimals, an exact half to the even
-- neighbour.
CREATE OR REPLACE FUNCTION vd_round_product(x double precision, y double precision, digits integer) RETURNS double precision AS $$
DECLARE
    v numeric;
    r numeric;
BEGIN
    -- Powers of ten from their text: power() keeps only sixteen decimals.
    v := coalesce(x, 0)::text::numeric * coalesce(y, 0)::text::numeric * ('1e' || digits::text)::numeric;
    r := floor(v);
    IF v - r > 0.5 OR (v - r = 0.5 AND mod(r, 2) <> 0) THEN
        r := r + 1;
    END IF;
    RETURN (r * ('1e' || (-digits)::text)::numeric)::double precision;
END;
$$ LANGUAGE plpgsql IMMUTABLE SET extra_float_digits = 1;
-- vd_round_money: x times y rounded to the given decimals by the rule of money, an exact half
-- away from zero (numeric round() rounds so).
CREATE OR REPLACE FUNCTION vd_round_money(x double precision, y double precision, digits integer) RETURNS double precision AS $$
BEGIN
    RETURN round(coalesce(x, 0)::text::numeric * coalesce(y, 0)::text::numeric, digits)::double precision;
END;
$$ LANGUAGE plpgsql IMMUTABLE SET extra_float_digits = 1;
