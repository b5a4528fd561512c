#pragma once

// Registers the record editors of the reference tables as the screens of their start-screen
// tiles: each tile makes its table's module, opens its data, makes the editor, binds its lookup
// controls, sets up its inspector and grid, and on leaving frees both and refreshes the shared
// lookups the table feeds.
void RegisterRecordEditorScreens();
