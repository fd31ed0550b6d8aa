/*
 * Checks the address space bound chosen from the known memory sizes: three quarters of the smaller
 * known size plus a reserve for the program and its threads, or a limit already in force if that
 * is lower.
 */
#include "app/memory_bound.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

constexpr std::uint64_t kGigabyte = std::uint64_t{1} << 30;

TEST(MemoryBound, AShareOfTheMemoryThereIsNeverAboveALimitInForce) {
  const std::uint64_t reserved4 = kReservedBytesForProgram + 4 * kReservedBytesPerThread;
  struct Case {
    const char* name;
    MemoryFacts facts;
    std::uint64_t bound;
  };
  // A zero stands for a figure that is not known: with both memory sizes zero the limit alone is
  // the bound, and with the limit zero too the bound is 0.
  const Case cases[] = {
      {"machine", {24 * kGigabyte, 0, 0, 4}, 24 * kGigabyte / 100 * 75 + reserved4},
      {"control group",
       {24 * kGigabyte, 4 * kGigabyte, 0, 4},
       4 * kGigabyte / 100 * 75 + reserved4},
      {"group above machine",
       {4 * kGigabyte, 24 * kGigabyte, 0, 4},
       4 * kGigabyte / 100 * 75 + reserved4},
      {"limit in force", {24 * kGigabyte, 0, 2 * kGigabyte, 4}, 2 * kGigabyte},
      {"limit above the share",
       {24 * kGigabyte, 0, 100 * kGigabyte, 4},
       24 * kGigabyte / 100 * 75 + reserved4},
      {"memory unknown", {0, 0, 3 * kGigabyte, 4}, 3 * kGigabyte},
      {"nothing known", {0, 0, 0, 4}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ChooseAddressSpaceBound(c.facts), c.bound) << c.name;
}

}  // namespace
}  // namespace korvane
