#pragma once

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Sql/Query.h"
#include "Retail/Data/DMTicketsRetail.h"

// The line data-change handler stays away, and with `controls` the views too, while computed
// fields of a sale line are written; field-level handlers still run. Both come back when the
// scope ends, also by an error; a handler that was away already stays away.
class TRetailQuietEdit {
public:
    TRetailQuietEdit(TDMTicketsRetail *module, bool controls)
        : m_detach(module->DataSourceTicketItem, &Data::DataSource::dataChange, module, &TDMTicketsRetail::DataSourceTicketItemDataChange),
          m_controls(controls ? module->QueryTicketItem : nullptr)
    {
    }

private:
    Data::DetachedHandler<Data::DataSource, void (Data::DataSource::*)(Data::DataSource *, Data::Field *), TDMTicketsRetail,
                          void (TDMTicketsRetail::*)(Data::DataSource *, Data::Field *)>
        m_detach;
    Data::ControlsDisabled m_controls;
};
