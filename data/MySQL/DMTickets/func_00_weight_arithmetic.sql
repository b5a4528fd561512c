-- Version: 3
-- The weight arithmetic of the ticket triggers, exactly as the program does it: in DECIMAL
-- arithmetic, each floating value taken as its shortest decimal (0.7 is 0.7), so that 0.7
-- times 50 is 35 and 25 times 0.001 is 0.025.
-- vd_trunc_mul: factor times weight cut toward zero; a result outside the integer range is an
-- error.
DROP FUNCTION IF EXISTS vd_trunc_mul;
CREATE FUNCTION vd_trunc_mul(f DOUBLE, w INTEGER) RETURNS INTEGER DETERMINISTIC
BEGIN
    DECLARE t DECIMAL(65, 0);
    IF f IS NULL OR w IS NULL THEN
        RETURN 0;
    END IF;
    SET t = TRUNCATE(CAST(f AS DECIMAL(65, 30)) * w, 0);
    IF t < -2147483648 OR t > 2147483647 THEN
        SIGNAL SQLSTATE '22003' SET MESSAGE_TEXT = 'integer out of range';
    END IF;
    RETURN t;
END;
-- vd_round_product: x times y rounded to the given decimals, an exact half to the even
-- neighbour.
DROP FUNCTION IF EXISTS vd_round_product;
CREATE FUNCTION vd_round_product(x DOUBLE, y DOUBLE, digits INTEGER) RETURNS DOUBLE DETERMINISTIC
BEGIN
    DECLARE v, r DECIMAL(65, 30);
    SET v = CAST(COALESCE(x, 0) AS DECIMAL(65, 30)) * CAST(COALESCE(y, 0) AS DECIMAL(65, 30))
            * CAST(CONCAT('1e', digits) AS DECIMAL(65, 30));
    SET r = FLOOR(v);
    IF v - r > 0.5 OR (v - r = 0.5 AND MOD(r, 2) <> 0) THEN
        SET r = r + 1;
    END IF;
    RETURN r * CAST(CONCAT('1e', -digits) AS DECIMAL(65, 30));
END;
-- vd_round_money: x times y rounded to the given decimals by the rule of money, an exact half
-- away from zero (ROUND() of a DECIMAL rounds so).
DROP FUNCTION IF EXISTS vd_round_money;
CREATE FUNCTION vd_round_money(x DOUBLE, y DOUBLE, digits INTEGER) RETURNS DOUBLE DETERMINISTIC
BEGIN
    RETURN ROUND(CAST(COALESCE(x, 0) AS DECIMAL(65, 30)) * CAST(COALESCE(y, 0) AS DECIMAL(65, 30)), digits);
END;
