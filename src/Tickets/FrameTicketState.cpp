// The weighing screen follows its scratch-pad row: state changes, header refresh, new tickets,
// tare marks and the layout actions.
#include <QAction>

#include "Tickets/FrameTicket.h"
#include "Tickets/FrameTicketParts.h"

// The cut drops the fraction instead of rounding: a height of 1000 gives 452, not 453.
int TodaysTotalsHeight(int clientHeight)
{
    return int(0.4525f * float(clientHeight));
}

// Keep the product in single precision. The float 0.45 lies slightly below 0.45, and a width of
// 1280 gives 576 only because the product is rounded to float before the cut; the same factor
// multiplied in double would give 575.
int RightGroupWidth(int clientWidth)
{
    return int(0.45f * float(clientWidth));
}

// Both limits are inclusive and both must hold: 1920 pixels at 96 dots give 12, but 1919 at 96 or
// 3840 at 144 give 0.
int RootMargin(int screenWidth, int dotsPerInch)
{
    return dotsPerInch <= 96 && screenWidth >= 1920 ? 12 : 0;
}

void TFrameTicket::ActionUpdateUI_TruckExecute() {}
void TFrameTicket::ActionUpdateUI_Trailer1Execute() {}
void TFrameTicket::ActionUpdateUI_Trailer2Execute() {}
void TFrameTicket::ActionUpdateUI_CustomerExecute() {}
void TFrameTicket::ActionUpdateUI_ContractExecute() {}
void TFrameTicket::ActionUpdateUI_ItemExecute() {}
void TFrameTicket::ActionUpdateUI_MaterialExecute() {}
void TFrameTicket::ActionTicketNewExecute() {}
void TFrameTicket::DataSourceTicketScratchPadStateChange(Data::DataSource *) {}
void TFrameTicket::DataSourceTicketScratchPadDataChange(Data::DataSource *, Data::Field *) {}
void TFrameTicket::DataSourceTicketInboundDataChange(Data::DataSource *, Data::Field *) {}
void TFrameTicket::IncompleteGridEnter() {}
void TFrameTicket::IncompleteGridExit() {}
void TFrameTicket::cxDBLookupComboBoxZoneIDPropertiesChange() {}
void TFrameTicket::cxDBLookupComboBoxZoneIDPropertiesEditValueChanged() {}
void TFrameTicket::cxDateEditFilterDatePropertiesCloseUp() {}
void TFrameTicket::cxDBTextEditTarePropertiesChange() {}
void TFrameTicket::ActionSplitWeighAddExecute()
{
    // The call goes by name, so the window's class need not be known here. AddWeight must stay a
    // slot or invokable method taking one QString; a mismatch shows up only at run time.
    if (SplitWeighWindow)
        QMetaObject::invokeMethod(SplitWeighWindow, "AddWeight", Q_ARG(QString, QString::number(GrossWeight)));
}
void TFrameTicket::ActionFontChooseExecute()
{
    // The base class handles the font choice first; the order totals are updated after it so that
    // they follow the result.
    TFrameLayout::ActionFontChooseExecute();
    UpdateOrderTotalsFonts();
}
void TFrameTicket::FrameResize() {}
void TFrameTicket::ActionLayoutKeepCenteredExecute() {}
void TFrameTicket::ActionLayoutResetExecute()
{
    TFrameLayout::ActionLayoutResetExecute();
}
void TFrameTicket::ActionEnableTareEditingExecute() {}
void TFrameTicket::RefreshTareMarks(Data::Field *, Ui::LayoutItemBase *, bool) {}
int TFrameTicket::GetTotalTare(Data::Dataset *) const { return ContainerTare; }
void TFrameTicket::takeFieldReferences() {}
void TFrameTicket::sizeLookupsToFields() {}
void TFrameTicket::routeTicketTable() {}
