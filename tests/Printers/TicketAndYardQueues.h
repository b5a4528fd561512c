#pragma once

#include <gtest/gtest.h>
#include <memory>

#include "CupsScheduler.h"
#include "Platform/Print/PrinterBackend.h"
#include "Platform/Print/SystemPrinter.h"

// A scheduler of the test's own with the two queues the printer tests print on: Ticket_Printer
// (the default) and Yard_Printer, each with the input slots Top, Bottom and Manual.
inline void StartTicketAndYardQueues(std::unique_ptr<CupsScheduler> &scheduler)
{
    scheduler = std::make_unique<CupsScheduler>();
    ASSERT_TRUE(scheduler->isRunning()) << scheduler->error().toStdString();
    ASSERT_TRUE(scheduler->addQueue(QStringLiteral("Ticket_Printer"), true)) << scheduler->error().toStdString();
    ASSERT_TRUE(scheduler->addQueue(QStringLiteral("Yard_Printer"), false)) << scheduler->error().toStdString();
}

// The program's printers over those queues: read afresh from the scheduler as the test starts,
// and forgotten again as it ends, so that no later test finds them.
struct TicketAndYardPrinters {
    void start()
    {
        ASSERT_NO_FATAL_FAILURE(StartTicketAndYardQueues(scheduler));
        forget();
    }
    void stop()
    {
        forget();
        scheduler.reset();
    }
    static void forget()
    {
        Print::SetBackend(nullptr);
        Print::SystemPrinter::Instance().Clear();
    }
    std::unique_ptr<CupsScheduler> scheduler;
};
