#pragma once

#include <QStringList>

#include "Shell/FrameLayout.h"

class QPushButton;
class QTableView;
namespace Data {
class DataSource;
}
namespace Ui {
class MarkupLabel;
}
class TSelectPrintersModel;
class TDMTicketSettings;

// The printer rows of a ticket table (printer, description, layout, operation) to choose from:
// several with check boxes, or one, then OK or Cancel. It shows the caller's data source and
// returns the keys of the chosen rows; it reads and writes no table itself.
class TFrameLayoutSelectPrinters : public TFrameLayout {
    Q_OBJECT
public:
    explicit TFrameLayoutSelectPrinters(QWidget *owner = nullptr);
    ~TFrameLayoutSelectPrinters() override;

    void SetDataSource(Data::DataSource *dataSource);
    Data::DataSource *GetDataSource() const;
    void SetMultiSelect(bool multiSelect);
    bool IsMultiSelect() const { return FMultiSelect; }
    // The row_id of every selected row, in row order; the list belongs to the frame and is
    // filled anew at each call. Each key is also in FSelectedKeys as a number.
    QStringList &GetSelectedPrinters();
    QList<int> FSelectedKeys;

    Ui::MarkupLabel *dxFormattedLabel1;
    // The printers, one row each.
    QTableView *cxGrid1DBTableView1;
    QPushButton *cxButtonOK;
    QPushButton *cxButtonCancel;
    TDMTicketSettings *TicketSettings;

public slots:
    void cxGrid1DBTableView1SelectionChanged();

private:

    TSelectPrintersModel *FModel;
    QStringList FSelectedPrinters;
    bool FMultiSelect = true;
};
