#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace Data {
class Dataset;
}

namespace Ui {

// The keys typed into the open cells of lists and inspectors over a dataset's rows, as they come,
// and the values picked in them with the mouse alone (an item of a pick list, a check box, a day
// of a date's calendar). A cell's value reaches its row only as the cell closes, while the row
// stays as it was: whatever offers to save or drop the row's edit (a navigator's Post and Cancel,
// a screen's Save) hears of the typing and the picking here.
class CellTyping : public QObject {
    Q_OBJECT
public:
    // The one watcher of the application, made at the first call.
    static CellTyping *instance();
    // Whether a cell over the rows, still open, holds text typed into it that the row has not
    // taken yet.
    static bool typedOver(const Data::Dataset *rows);

signals:
    // A key that writes (a character, Backspace, Delete) is about to reach a cell over the rows,
    // or a value was picked in one.
    void keyWritten(const Data::Dataset *rows);
    // A key reached a cell over the rows and the cell has taken it (Escape drops the cell's
    // text), or the cell shows the value picked.
    void keyTaken(const Data::Dataset *rows);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit CellTyping(QObject *parent);
    // The cell holds what was written or picked into it, from now on.
    void written(QWidget *cell, const Data::Dataset *rows);
    void tellTakenLater(const Data::Dataset *rows);
    // A press of the mouse in the cell (or in a list or calendar it dropped down) may pick a
    // value: the cell's choosers are heard from then on.
    void hearPicks(QWidget *cell, const Data::Dataset *rows);
    struct Typed {
        QPointer<QWidget> cell;
        QPointer<const Data::Dataset> rows;
    };
    // The cells written into since they opened; a cell that closes goes with its editor.
    QList<Typed> m_typed;
    // The cells whose choosers are heard.
    QList<QPointer<QWidget>> m_heard;
};

} // namespace Ui
