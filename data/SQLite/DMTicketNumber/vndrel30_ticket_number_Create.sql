-- Version: 1
-- The register of ticket tables: one row per ticket table with its number series and the
-- layout files of its tickets and invoices. A new database starts with the shipment tickets.
CREATE TABLE IF NOT EXISTS vndrel30_ticket_number (
    table_name VARCHAR(40) NOT NULL PRIMARY KEY,
    description VARCHAR(60) NOT NULL,
    label VARCHAR(40) DEFAULT 'Ticket #',
    prefix VARCHAR(20),
    prefix_seperator VARCHAR(10),
    next_ticket_number INTEGER NOT NULL DEFAULT 1,
    invoice_path VARCHAR(255),
    invoice_file_name VARCHAR(255),
    report_path VARCHAR(255),
    report_file_name VARCHAR(255),
    printer_name VARCHAR(255),
    copies INTEGER DEFAULT 1,
    pdf_write INTEGER DEFAULT 0,
    pdf_open INTEGER DEFAULT 0,
    pdf_folder VARCHAR(255),
    pdf_file_name_format VARCHAR(60),
    report_print_mode INTEGER DEFAULT 0,
    report_print_on_sheet INTEGER DEFAULT 0,
    last_modified TIMESTAMP DEFAULT CURRENT_TIMESTAMP
);
INSERT INTO vndrel30_ticket_number (table_name, description, label, next_ticket_number, invoice_file_name)
SELECT 'shipment_ticket', 'Shipment Tickets', 'Ticket #', 1, 'Invoice-2026-2.fr3'
WHERE NOT EXISTS (SELECT 1 FROM vndrel30_ticket_number);
