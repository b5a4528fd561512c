#pragma once

#include <QObject>

class QComboBox;
class QLineEdit;
class QWidget;

namespace Ui {

// Keeps a field (a line edit, an editable combo box) at least as wide as the value it holds
// needs, so that the layout gives a long id or name its room from the fields beside it instead
// of cutting it. The field never asks for less than its own minimum, nor for more than the
// width of the given number of average characters: a value longer still scrolls in its field
// rather than the page sideways.
class WidthForValue : public QObject {
    Q_OBJECT
public:
    // Made a child of the field and gone with it.
    static void keep(QLineEdit *edit, int mostCharacters = 40);
    static void keep(QComboBox *combo, int mostCharacters = 40);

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
