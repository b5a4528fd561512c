#pragma once

#include <memory>

#include "Helper/MenuImages.h"
#include "Platform/Ui/Component.h"
#include "Tickets/FrameTicket.h"
#include "WindowFixture.h"

// The standard weighing screen with the program's image lists, in folders of the test's own.
class ScreenFixture : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        MenuImages = new TMenuImages;
    }
    void TearDown() override
    {
        screen.reset();
        delete MenuImages;
        MenuImages = nullptr;
        WindowFixture::TearDown();
    }
    TFrameTicket *makeScreen()
    {
        screen.reset(Ui::Create<TFrameTicket>(nullptr));
        return screen.get();
    }

    std::unique_ptr<TFrameTicket> screen;
};
