#pragma once

// Makes a record-inspector frame in a dialog of its own the "Inspector" dialog of the modules
// (TInspectorDialog).
void InstallInspectorWindow();
