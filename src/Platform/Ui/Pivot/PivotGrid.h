#pragma once

#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>

#include "Platform/Ui/Pivot/PivotField.h"
#include "Platform/Ui/Pivot/PivotLayout.h"

class QLabel;
class QTableView;

namespace Data {
class DataSource;
}

namespace Ui {

class PivotCellDelegate;
class PivotHeaderView;
class PivotModel;

// What a cell-draw handler is given for a data cell before it is drawn: where it stands (its
// column counted from 0 over the data columns) and the text it will show, which the handler may
// change.
struct PivotCustomDrawCell {
    int row = 0;
    int column = 0;
    const PivotField *field = nullptr;
    PivotCellKind kind = PivotCellKind::Cross;
    QVariant value;
    QString displayText;
};

// A pivot table over a data source: the row groups in leading columns, the column groups in a
// header of several rows, and the summaries of the data fields in the cells. Every group with
// groups below it has a button that expands or collapses it. The computing is the model's
// (PivotModel); print links and exports read the same model.
class PivotGrid : public QWidget {
    Q_OBJECT
public:
    explicit PivotGrid(QWidget *parent = nullptr);
    ~PivotGrid() override;

    PivotModel *model() const { return m_model; }
    QTableView *table() const { return m_table; }
    PivotHeaderView *header() const { return m_header; }

    Data::DataSource *dataSource() const;
    void setDataSource(Data::DataSource *source);

    PivotField *createField();
    void deleteAllFields();
    int fieldCount() const;
    PivotField *field(int index) const;

    QString prefilter() const;
    // Raises VdError for a text the dataset's fields do not fit; the prefilter stays as it was.
    void setPrefilter(const QString &text);

    // Changes between these two rebuild the pivot once.
    void beginUpdate();
    void endUpdate();
    // Widens every column to its widest text, header included.
    void bestFit();
    void expandAll();

    using CustomDrawCellHandler = std::function<void(PivotCustomDrawCell &)>;
    void setCustomDrawCell(CustomDrawCellHandler handler);
    // The text a cell of the layout is drawn with: a data cell's as the draw handler leaves it.
    QString drawnText(const PivotLayout &layout, int row, int column) const;

private:
    void modelReset();
    void updatePrefilterBar();

    PivotModel *m_model;
    QTableView *m_table;
    PivotHeaderView *m_header;
    PivotCellDelegate *m_delegate;
    QLabel *m_prefilterBar;
    CustomDrawCellHandler m_customDrawCell;
};

} // namespace Ui
