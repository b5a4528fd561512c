#pragma once

#include "Shell/FrameLayout.h"
#include "Tickets/Data/Dialogs/DestinationTableDialog.h"

class QComboBox;
class QPushButton;
namespace Ui {
class MarkupLabel;
}

// Chooses one ticket table of the register, for instance the destination of a ticket move: a
// header text, the tables by description and OK / Cancel. Make it with Ui::Create.
class TFrameLayoutSelectTicketTable : public TFrameLayout {
    Q_OBJECT
public:
    explicit TFrameLayoutSelectTicketTable(QWidget *owner = nullptr);
    ~TFrameLayoutSelectTicketTable() override;
    void AfterConstruction() override;

    void SetHeader(const QString &text);
    // The table of the register's current row, which the lookup's choice moves; empty when the
    // register is empty.
    QString GetTicketTable();

    Ui::MarkupLabel *dxFormattedLabelHeader;
    QComboBox *cxLookupComboBoxTicketTable;
    QPushButton *cxButtonOK;
    QPushButton *cxButtonCancel;

private:
    void fillTables();

    QString FHeader;
    QString FTicketTable;
};

// The "Destination Table" window: the frame with the first table preselected; the table chosen
// with OK, or empty.
QString ChooseDestinationTable();

// Makes the "Destination Table" window the one that AskDestinationTable shows.
void InstallDestinationTableWindow();
