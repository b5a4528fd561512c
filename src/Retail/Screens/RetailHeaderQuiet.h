#pragma once

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Retail/Data/DMTicketsRetail.h"
#include "Retail/Screens/FrameTicketRetail.h"

// The header's data-change handlers, the retail module's and the screen's, stay away for a
// scope (also one that ends by an error), so that writing several header fields at once starts
// neither one's change rules.
class HeaderHandlersDetached {
public:
    explicit HeaderHandlersDetached(TFrameTicketRetail *screen)
        : m_module(screen->DataModule()->DataSourceTicketInbound, &Data::DataSource::dataChange, screen->DataModule(),
                   &TDMTicketsRetail::DataSourceTicketInboundDataChange),
          m_screen(screen->DataSourceTicketInbound, &Data::DataSource::dataChange, screen, &TFrameTicketRetail::DataSourceTicketInboundDataChange)
    {
    }

private:
    using Signal = void (Data::DataSource::*)(Data::DataSource *, Data::Field *);
    Data::DetachedHandler<Data::DataSource, Signal, TDMTicketsRetail, void (TDMTicketsRetail::*)(Data::DataSource *, Data::Field *)> m_module;
    Data::DetachedHandler<Data::DataSource, Signal, TFrameTicketRetail, void (TFrameTicketRetail::*)(Data::DataSource *, Data::Field *)> m_screen;
};
