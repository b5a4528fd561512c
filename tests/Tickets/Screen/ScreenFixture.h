#pragma once

#include <QDir>

#include "Helper/Ui/CustomMessageDialogForm.h"
#include "Helper/Ui/MenuImages.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "TicketScreenFixture.h"

// The standard weighing screen over a fresh SQLite database, with the program's image lists and
// message dialog form.
class ScreenFixture : public TicketScreenFixture {
protected:
    void SetUp() override
    {
        TicketScreenFixture::SetUp();
        // Every test starts from the screens as designed, not as an earlier one left them.
        for (const char *saved : {"FrameTicket", "FrameTicketCompact", "FFrameQGridIncomplete"})
            QDir(QDir(TDMFolderUtils().GetLayoutFolder()).filePath(QLatin1String(saved))).removeRecursively();
        Ui::SetMessageDialogFormClass(TCustomMessageDialogForm::FormClass());
        MenuImages = new TMenuImages;
    }
    void TearDown() override
    {
        screen.reset();
        delete MenuImages;
        MenuImages = nullptr;
        TicketScreenFixture::TearDown();
    }
    void makeScreen() { TicketScreenFixture::makeScreen(TicketEngine::SQLite); }
    // What makeScreen prepares, for a screen the test makes itself.
    void prepareDatabase()
    {
        ASSERT_TRUE(useEngine(TicketEngine::SQLite));
        connectWithTables({});
        MakeTicketModuleTables({QStringLiteral("shipment_ticket")});
        DMLookupTables->LoadMeasurementUnits();
    }
};
