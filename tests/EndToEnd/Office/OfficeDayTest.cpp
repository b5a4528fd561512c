#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>
#include <iostream>

#include "OfficeDay.h"

namespace {

// A site's office at the end of its first day, on the built program: the master data imported
// from the files of the system the site leaves, ten loads weighed, a wrong ticket corrected, the
// day's tickets posted into invoices by two computers at once, the invoices printed and written
// as PDF, the accounting files written, an invoice renumbered and one taken back, the loads
// summarised, and the day's ticket list sent to a workbook.
TEST_P(OfficeDay, ADaysTicketsArePostedPrintedExportedCorrectedAndSummarised)
{
    QElapsedTimer road;
    road.start();
    ASSERT_NO_FATAL_FAILURE(startTheOfficeComputer());
    pauseForALook(QStringLiteral("started"));
    ASSERT_NO_FATAL_FAILURE(importTheMasterData());
    ASSERT_NO_FATAL_FAILURE(weighTheDaysLoads());
    pauseForALook(QStringLiteral("weighed"));
    ASSERT_NO_FATAL_FAILURE(correctTheWrongTicket());
    ASSERT_NO_FATAL_FAILURE(postTheDay());
    pauseForALook(QStringLiteral("posted"));
    ASSERT_NO_FATAL_FAILURE(printAndWriteTheInvoices());
    ASSERT_NO_FATAL_FAILURE(renumberAndTakeBackInvoices());
    ASSERT_NO_FATAL_FAILURE(postTheTakenBackTickets());
    ASSERT_NO_FATAL_FAILURE(readTheLoadSummaries());
    ASSERT_NO_FATAL_FAILURE(previewAndExportAReport());
    ASSERT_NO_FATAL_FAILURE(exportTheTicketListToExcel());
    pauseForALook(QStringLiteral("end"));
    std::cout << "[ FIGURE   ] the office road on " << EngineName(GetParam()) << ": " << road.elapsed() / 1000 << " s" << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Engines, OfficeDay, testing::Values(SiteEngine::SQLite, SiteEngine::PostgreSQL),
                         [](const testing::TestParamInfo<SiteEngine> &info) { return EngineName(info.param); });

} // namespace
