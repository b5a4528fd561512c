#pragma once

#include <QObject>

class QLabel;
class QWidget;

namespace Ui {

// Keeps a word-wrapped label (or a panel whose items go on in further lines) at least as high
// as its lines need at the width it was given. Between a splitter or a tab page and the label
// the layouts do not ask a height for a width: the label's own minimum is a guess for some other
// width, and a page that scrolls up and down grows only by the minimum. The label's minimum
// height follows its width instead.
class WrappedHeight : public QObject {
    Q_OBJECT
public:
    // Made a child of the label and gone with it.
    static void keep(QLabel *label);
    // A panel whose layout has a height for its width (a row of items that wraps).
    static void keep(QWidget *panel);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit WrappedHeight(QWidget *wrapping);
    void follow();

    QWidget *m_wrapping;
};

} // namespace Ui
