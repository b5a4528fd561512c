#pragma once

// Whether the desktop asks applications for a dark look: GTK_THEME names a dark variant
// ("Adwaita:dark"), or the user's GTK settings prefer a dark theme or name one. False in every
// other case (no setting, a light theme).
bool DarkModeIsEnabled();
