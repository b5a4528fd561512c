-- Version: 1
-- The haul lines and the priced tickets find a ticket's haul rate by order, zone and vehicle type.
CREATE INDEX IF NOT EXISTS vndrel30_haul_rate_by_order ON vndrel30_haul_rate (contract_id, zone, vehicle_type);
