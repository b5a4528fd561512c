#include <gtest/gtest.h>

#include "App/ProgramStartup.h"
#include "Shell/TileScreens.h"

namespace {

// The ticket tile asks for the standard or the compact weighing screen by the industry; both
// must be there once the program has started, or industry 6 gets "not available".
TEST(TileRegistration, TheProgramRegistersBothWeighingScreens)
{
    RegisterTileScreens();
    for (const char *screen : {"TFrameTicket", "TFrameTicketCompact"}) {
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
