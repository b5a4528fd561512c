#pragma once

#include <QString>

namespace Data {

class Connection;

// The form in which a PostgreSQL role's password is sent to the server: the verifier that libpq
// makes on the client for the role, with the algorithm the server's password_encryption names.
// The server stores it as it would store the password, and logs that work the same; the password
// itself never reaches the server, so no server log can hold it. Raises DbError on a connection
// that is not an open PostgreSQL session, or when libpq refuses.
QString PostgresPasswordVerifier(Connection &connection, const QString &roleName, const QString &password);

} // namespace Data
