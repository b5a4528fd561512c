/*
 * Checks the memory figures taken from the kernel's report, first from fixed texts and then from a
 * file whose name can be replaced. The report counts in kB and the results are in bytes, hence the
 * factor 1024.
 */
#include <gtest/gtest.h>

#include "Platform/Sys/Desktop/MemoryStatus.h"

namespace {

TEST(MemoryStatus, ReadsTotalAndAvailableMemoryOfTheKernelReport)
{
    const Sys::MemoryStatus status = Sys::ParseMemInfo("MemTotal:       16000000 kB\n"
                                                       "MemFree:         1000000 kB\n"
                                                       "MemAvailable:    6880000 kB\n"
                                                       "Buffers:          200000 kB\n");
    EXPECT_EQ(status.totalPhysical, 16000000ull * 1024);
    EXPECT_EQ(status.availablePhysical, 6880000ull * 1024);
    // In use are 16000000 - 6880000 = 9120000 kB, which is 57 percent of the total.
    EXPECT_EQ(status.memoryLoad(), 57);
}

TEST(MemoryStatus, OlderKernelsWithoutAvailableMemoryCountFreeBuffersAndCache)
{
    const Sys::MemoryStatus status = Sys::ParseMemInfo("MemTotal: 1000 kB\nMemFree: 100 kB\nBuffers: 50 kB\nCached: 250 kB\n");
    // Without a MemAvailable line the sum is 100 + 50 + 250 = 400 kB, leaving 600 of 1000 in use.
    EXPECT_EQ(status.availablePhysical, 400ull * 1024);
    EXPECT_EQ(status.memoryLoad(), 60);
}

TEST(MemoryStatus, AnEmptyReportGivesZeros)
{
    // The total is zero here, so the percentage must not be divided by it.
    EXPECT_EQ(Sys::ParseMemInfo("").memoryLoad(), 0);
    Sys::SetMemInfoFileName("/nonexistent/meminfo");
    EXPECT_EQ(Sys::QueryMemoryStatus().totalPhysical, 0u);
    // The replaced name stays in force until this call, and the last check needs the real report.
    Sys::ResetMemInfoFileName();
    EXPECT_GT(Sys::QueryMemoryStatus().totalPhysical, 0u);
}

} // namespace
