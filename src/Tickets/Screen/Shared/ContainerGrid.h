#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QAbstractTableModel;
class QLabel;
class QTableView;

// The containers on the truck of the ticket being prepared: one line per container with its
// description, tare and quantity, the line's total (tare times quantity) and the sum of the
// totals in the footer, which is part of the ticket's tare. The lines are held here, not in a
// table; the quantity is the only value the operator edits.
class TContainerGrid : public QWidget {
    Q_OBJECT
public:
    struct Line {
        QString description;
        double tare = 0;
        double quantity = 0;
        double total() const { return tare * quantity; }
    };

    explicit TContainerGrid(QWidget *parent = nullptr);

    const QList<Line> &Lines() const { return FLines; }
    void AddLine(const QString &description, double tare, double quantity);
    void SetQuantity(int line, double quantity);
    void Clear();
    // The sum of the line totals; null without lines.
    QVariant Summary() const;
    // The footer as it shows the sum ("#,##0.00"); empty without lines.
    QString FooterText() const;

    // The containers and their counts.
    QTableView *cxGridContainerTableView1;
    QLabel *FooterSummary;

signals:
    // The footer's text was produced anew, with the sum it shows (null without lines).
    void FooterSummaryGetText(const QVariant &summary);

private:
    friend class ContainerLinesModel;
    void linesChanged();

    QList<Line> FLines;
    QAbstractTableModel *FModel;
};
