SELECT name, ip_address, port, enabled, format, format_string FROM scale_udp_client
