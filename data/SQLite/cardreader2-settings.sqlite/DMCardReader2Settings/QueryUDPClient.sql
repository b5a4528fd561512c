SELECT name, ip_address, port, enabled, format, format_string FROM udp_client
