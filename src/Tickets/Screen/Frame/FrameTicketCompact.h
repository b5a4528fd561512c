#pragma once

#include "Tickets/Screen/Frame/FrameTicket.h"

// The weighing screen in one column kept centred in the main window: the weight display and
// the ticket above, the weighed-in list, the daily totals and the inspector below; the complete
// button is not shown. Everything else is the standard screen's. Make it with Ui::Create.
class TFrameTicketCompact : public TFrameTicket {
    Q_OBJECT
public:
    explicit TFrameTicketCompact(QWidget *owner = nullptr);
    ~TFrameTicketCompact() override;
    void AfterConstruction() override;

    // The left and right margin that centres a column of 1024 pixels in the main window's client
    // width; never negative.
    static int CenteringMargin(int mainClientWidth);

public slots:
    void FrameResize() override;
    void ActionLayoutKeepCenteredExecute() override;

protected:
    bool headerRowsWrap() override;
};

// Makes the compact screen the ticket tile's screen for industry 6.
void RegisterCompactTicketScreen();
