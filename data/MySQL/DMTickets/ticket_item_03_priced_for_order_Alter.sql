-- Version: 1
-- Upgrades while column is missing: priced_for_contract
-- The order each line's price was last taken for (empty: none, the material's price): a sale
-- stored with another order owes its lines their pricing, also after the program is started
-- again. Lines priced before the column came have none and owe nothing.
ALTER TABLE "&table_name" ADD COLUMN IF NOT EXISTS priced_for_contract VARCHAR(30);
