// Large blocks for the rows of big selects: given back blocks are kept for the
// next select, and stay guarded while they wait.
#include "db/dbmemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TEST_WITH_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TEST_WITH_ASAN 1
#endif
#ifdef TEST_WITH_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {

constexpr std::size_t FourMiB = std::size_t(4) << 20;

TEST(LargeBlocks, GivenBackBlocksServeTheNextSelect)
{
    char *first = static_cast<char *>(dbmemory::allocateLarge(FourMiB));
    std::memset(first, 0x5a, FourMiB);
    dbmemory::freeLarge(first, FourMiB);
#ifdef TEST_WITH_ASAN
    // A row pointer kept past its select is still reported.
    EXPECT_TRUE(__asan_address_is_poisoned(first));
    EXPECT_TRUE(__asan_address_is_poisoned(first + FourMiB - 1));
#endif
    char *second = static_cast<char *>(dbmemory::allocateLarge(FourMiB));
#ifdef __linux__
    EXPECT_EQ(second, first); // the same pages, already mapped
#endif
    // Whatever the pages held, the block is fully usable again.
    std::memset(second, 0x11, FourMiB);
    EXPECT_EQ(second[FourMiB - 1], 0x11);
    dbmemory::freeLarge(second, FourMiB);
}

TEST(LargeBlocks, NoBlockIsHandedOutTwice)
{
    // Far more than is ever kept: most go back to the system, and every
    // block handed out afterwards is distinct and usable.
    std::vector<void *> blocks;
    for (int i = 0; i < 128; ++i)
        blocks.push_back(dbmemory::allocateLarge(FourMiB));
    for (void *block : blocks)
        dbmemory::freeLarge(block, FourMiB);
    std::vector<char *> again;
    for (int i = 0; i < 128; ++i) {
        again.push_back(static_cast<char *>(dbmemory::allocateLarge(FourMiB)));
        std::memset(again.back(), i, FourMiB);
    }
    for (int i = 0; i < 128; ++i)
        EXPECT_EQ(again[i][FourMiB / 2], char(i)) << i;
    for (char *block : again)
        dbmemory::freeLarge(block, FourMiB);
}

} // namespace
