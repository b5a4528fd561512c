#pragma once

class QLineEdit;
class QToolButton;
class QWidget;

namespace Ui {

// The search field a list shows above its rows or cards: a close button (✕) and the field, in a
// panel that starts hidden. The list connects the button to its own way of hiding the panel, so
// that a driver at a touch screen closes the search (and the keyboard that came with it) where
// they typed.
struct FindPanel {
    QWidget *panel;
    QLineEdit *edit;
    QToolButton *close;
};

FindPanel MakeFindPanel(QWidget *parent);

} // namespace Ui
