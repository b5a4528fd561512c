#pragma once

// Makes the login frame in a dialog of its own the "Database Login" dialog of the connection
// (TDatabaseLoginDialog).
void InstallDatabaseLoginWindow();
