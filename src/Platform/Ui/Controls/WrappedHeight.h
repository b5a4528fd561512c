#pragma once

#include <QObject>

class QLabel;

namespace Ui {

// Keeps a word-wrapped label at least as high as its lines need at the width it was given.
// Between a splitter or a tab page and the label the layouts do not ask a height for a width:
// the label's own minimum is a guess for some other width, and a page that scrolls up and down
// grows only by the minimum. The label's minimum height follows its width instead.
class WrappedHeight : public QObject {
    Q_OBJECT
public:
    // Made a child of the label and gone with it.
    static void keep(QLabel *label);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit WrappedHeight(QLabel *label);
    void follow();

    QLabel *m_label;
};

} // namespace Ui
