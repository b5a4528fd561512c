#pragma once

#include <QString>

// The words the customisation form names a layout item by. The user picks items there among
// dozens, hidden ones too, so every entry must read as the screen reads: the item's caption,
// and where it has none (or a saved layout of the site emptied it) the words of the control it
// holds. A name from the program's code is never shown: it means nothing to the user.
namespace Ui {

class LayoutItemBase;

QString LayoutItemWords(const LayoutItemBase *item);

} // namespace Ui
