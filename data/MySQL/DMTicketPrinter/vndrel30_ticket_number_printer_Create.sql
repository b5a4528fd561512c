-- Version: 1
-- The ticket printers: one row per ticket table, computer and printer.
CREATE TABLE IF NOT EXISTS vndrel30_ticket_number_printer (
    row_id INTEGER NOT NULL AUTO_INCREMENT PRIMARY KEY,
    table_name VARCHAR(40),
    printer_name VARCHAR(254),
    description VARCHAR(254),
    enabled INTEGER DEFAULT 1,
    report_path VARCHAR(255),
    report_file_name VARCHAR(255),
    copies INTEGER DEFAULT 1,
    num_of_pages INTEGER DEFAULT 1,
    pdf_write INTEGER DEFAULT 0,
    pdf_open INTEGER DEFAULT 0,
    pdf_folder VARCHAR(255),
    pdf_file_name_format VARCHAR(80),
    pdf_email INTEGER DEFAULT 0,
    report_print_mode INTEGER DEFAULT 0,
    report_print_on_sheet INTEGER DEFAULT 0,
    machine_id VARCHAR(80),
    bin1 VARCHAR(24),
    bin1_enabled INTEGER DEFAULT 0,
    bin2 VARCHAR(24),
    bin2_enabled INTEGER DEFAULT 0,
    preview INTEGER DEFAULT 0,
    enable_page_modifications INTEGER DEFAULT 0,
    paper_id INTEGER DEFAULT 0,
    orientation INTEGER DEFAULT 255,
    barcode_only INTEGER DEFAULT 0,
    pdf_folder_include INTEGER DEFAULT 0,
    pdf_folder_date_format VARCHAR(40),
    ticket_operation INTEGER DEFAULT 2
);
CREATE INDEX vndrel30_ticket_number_printer_table ON vndrel30_ticket_number_printer (table_name, machine_id);
