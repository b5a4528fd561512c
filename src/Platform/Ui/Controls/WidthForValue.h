#pragma once

#include <QObject>

class QComboBox;
class QLineEdit;
class QWidget;

namespace Ui {

// Keeps a field (a line edit, an editable combo box) at least as wide as the value it holds
// needs, so that the layout gives a long id or name its room from the fields beside it instead
// of cutting it. The field never asks for less than its own minimum, nor for more than the
// width of the value's first characters up to the given number: a value longer still scrolls
// in its field rather than the page sideways.
class WidthForValue : public QObject {
    Q_OBJECT
public:
    // The longest name, address or place a ticket's columns hold (a ship-to or contact name, a
    // driver, a location): 60 characters, each read whole.
    static constexpr int LongestName = 60;

    // Made a child of the field and gone with it.
    static void keep(QLineEdit *edit, int mostCharacters = LongestName);
    static void keep(QComboBox *combo, int mostCharacters = LongestName);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WidthForValue(QWidget *field, QLineEdit *edit, int mostCharacters);
    void follow();
    // What the field takes round its text: its frame, its margins, a combo box's arrow.
    int decoration() const;

    QWidget *m_field;
    QLineEdit *m_edit;
    int m_least;
    int m_mostCharacters;
};

} // namespace Ui
