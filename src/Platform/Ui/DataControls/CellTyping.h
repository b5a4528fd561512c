#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace Data {
class Dataset;
}

namespace Ui {

// The keys typed into the open cells of lists and inspectors over a dataset's rows, as they come. A cell's text reaches
// its row only as the cell closes, while the row stays as it was: whatever offers to save or drop
// the row's edit (a navigator's Post and Cancel, a screen's Save) hears of the typing here.
class CellTyping : public QObject {
    Q_OBJECT
public:
    // The one watcher of the application, made at the first call.
    static CellTyping *instance();
    // Whether a cell over the rows, still open, holds text typed into it that the row has not
    // taken yet.
    static bool typedOver(const Data::Dataset *rows);

signals:
    // A key that writes (a character, Backspace, Delete) is about to reach a cell over the rows.
    void keyWritten(const Data::Dataset *rows);
    // A key reached a cell over the rows and the cell has taken it (Escape drops the cell's text).
    void keyTaken(const Data::Dataset *rows);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit CellTyping(QObject *parent);
    struct Typed {
        QPointer<QWidget> cell;
        QPointer<const Data::Dataset> rows;
    };
    // The cells written into since they opened; a cell that closes goes with its editor.
    QList<Typed> m_typed;
};

} // namespace Ui
