#include <gtest/gtest.h>

#include "App/ProgramStartup.h"
#include "Shell/TileScreens.h"

namespace {

// The ticket tile asks for the standard, the compact or the agricultural weighing screen by the
// industry; each must be there once the program has started, or its industry gets "not
// available".
TEST(TileRegistration, TheProgramRegistersEveryWeighingScreen)
{
    RegisterTileScreens();
    for (const char *screen : {"TFrameTicket", "TFrameTicketCompact", "TFrameTicketAgri"}) {
        const TTileScreen *registered = TileScreens::Find(screen);
        ASSERT_NE(registered, nullptr) << screen;
        EXPECT_TRUE(registered->create) << screen;
        TileScreens::Unregister(screen);
    }
}

// The Tickets tile asks for the standard or the retail ticket editor by the industry.
TEST(TileRegistration, TheProgramRegistersBothTicketEditors)
{
    RegisterTileScreens();
    for (const char *screen : {"TFrameEditorTicket", "TFrameEditorTicketRetail"}) {
        const TTileScreen *registered = TileScreens::Find(screen);
        ASSERT_NE(registered, nullptr) << screen;
        EXPECT_TRUE(registered->create) << screen;
        EXPECT_TRUE(registered->beforeFree) << screen;
    }
    TileScreens::Unregister("TFrameEditorTicket");
    TileScreens::Unregister("TFrameEditorTicketRetail");
}

} // namespace
