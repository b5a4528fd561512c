#pragma once

#include <QObject>

namespace Data {
class Dataset;
}

namespace Ui {

// The keys typed into the open cells of lists and inspectors, as they come. A cell's text reaches
// its row only as the cell closes, while the row stays as it was: whatever offers to save or drop
// the row's edit (a navigator's Post and Cancel, a screen's Save) hears of the typing here.
class CellTyping : public QObject {
    Q_OBJECT
public:
    // The one watcher of the application, made at the first call.
    static CellTyping *instance();

signals:
    // A key that writes (a character, Backspace, Delete) is about to reach a cell over the rows.
    void keyWritten(const Data::Dataset *rows);
    // A key reached a cell over the rows and the cell has taken it (Escape drops the cell's text).
    void keyTaken(const Data::Dataset *rows);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit CellTyping(QObject *parent);
};

} // namespace Ui
