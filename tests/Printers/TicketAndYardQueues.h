#pragma once

#include <gtest/gtest.h>
#include <memory>

#include "CupsScheduler.h"

// A scheduler of the test's own with the two queues the printer tests print on: Ticket_Printer
// (the default) and Yard_Printer, each with the input slots Top, Bottom and Manual.
inline void StartTicketAndYardQueues(std::unique_ptr<CupsScheduler> &scheduler)
{
    scheduler = std::make_unique<CupsScheduler>();
    ASSERT_TRUE(scheduler->isRunning()) << scheduler->error().toStdString();
    ASSERT_TRUE(scheduler->addQueue(QStringLiteral("Ticket_Printer"), true)) << scheduler->error().toStdString();
    ASSERT_TRUE(scheduler->addQueue(QStringLiteral("Yard_Printer"), false)) << scheduler->error().toStdString();
}
