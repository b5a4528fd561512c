/*
 * Checks the fixed lists of ticket operations and states in the settings module: their rows, the
 * position they start on, their link to the lookup boxes, and that two modules do not share them.
 */
#include <gtest/gtest.h>
#include <memory>

#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Tickets/Settings/DMTicketSettings.h"

namespace {

QStringList rowsOf(Data::MemTable *list)
{
    QStringList rows;
    // The position is kept and restored, so the checks after a call still see the row on which the
    // module itself left the list.
    const Data::Bookmark here = list->bookmark();
    for (list->first(); !list->eof(); list->next())
        rows << list->fieldByName("ID")->asString() + "=" + list->fieldByName("Description")->asString();
    list->gotoBookmark(here);
    return rows;
}

TEST(DMTicketSettings, CodeListsHoldTheOperationsAndStatesFromTheirFirstRow)
{
    std::unique_ptr<TDMTicketSettings> module(Ui::Create<TDMTicketSettings>(nullptr));
    EXPECT_EQ(rowsOf(module->FDMemTableTicketOperation), QStringList({"1=Inbound", "2=Outbound", "3=Inbound, Outbound"}));
    EXPECT_EQ(rowsOf(module->FDMemTableTicketState), QStringList({"-1=Inbound", "-2=Complete", "-4=Scheduled"}));
    EXPECT_EQ(module->FDMemTableTicketOperation->fieldByName("ID")->asInteger(), 1);
    EXPECT_EQ(module->FDMemTableTicketState->fieldByName("ID")->asInteger(), -1);
    EXPECT_EQ(module->FDMemTableTicketOperation->fieldByName("Description")->size(), 20);
    EXPECT_EQ(module->LookupComboBoxTicketState->listSource, module->DataSourceTicketState);
    EXPECT_EQ(module->LookupComboBoxTicketOperation->keyFieldNames, "ID");
}

TEST(DMTicketSettings, HoldersKeepIndependentLists)
{
    std::unique_ptr<TDMTicketSettings> a(Ui::Create<TDMTicketSettings>(nullptr));
    std::unique_ptr<TDMTicketSettings> b(Ui::Create<TDMTicketSettings>(nullptr));
    // Puts the first module's list on its last row, -4. If both modules used one table, the second
    // would read -4 here as well instead of -1.
    a->FDMemTableTicketState->last();
    EXPECT_EQ(b->FDMemTableTicketState->fieldByName("ID")->asInteger(), -1);
}

} // namespace
