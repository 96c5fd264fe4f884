/*
 * Checks that SharedSegmentMap reads text in the layout of a Linux /proc maps file and reports the
 * SysV shared segment that contains an address, with its start, end and id. The first two tests
 * give Find fixed text. The third attaches a real segment in the running process and looks it up
 * with FindOwn.
 */
#include "platform/SharedSegmentMap.h"

#include <gtest/gtest.h>
#include <sys/shm.h>

#include <memory>
#include <string>

namespace {

using Platform::SharedSegmentMap;

// Five mappings. Only the two whose path starts with /SYSV are expected back, and their inode
// field (2555937 and 77) is the id. The /dev/shm file and the private anonymous line must give
// nothing, even though the /dev/shm line is also shared.
const std::string MAPS =
    "55d0c0a00000-55d0c0a21000 r--p 00000000 08:01 1234 /usr/bin/tinmarch\n"
    "7f0000000000-7f0000100000 rw-s 00000000 00:01 2555937 /SYSV00000000 (deleted)\n"
    "7f0000200000-7f0000300000 rw-s 00000000 08:01 99 /dev/shm/other\n"
    "7f0000300000-7f0000400000 rw-p 00000000 00:00 0 \n"
    "7f0000400000-7f0000500000 rw-s 00000000 00:01 77 /SYSV0000abcd\n";

TEST(SharedSegmentMapTest, FindsTheSegmentAroundAnAddress) {
    struct Case {
        std::uintptr_t address;
        int id; // -1: none
    };
    // End addresses are exclusive. 0x7f0000100000, the end of the first segment, finds nothing,
    // while 0x7f00000fffff, one byte lower, still finds it. 0x1000 lies below every mapping.
    const Case cases[] = {
        {0x7f0000000000, 2555937},
        {0x7f00000fffff, 2555937},
        {0x7f0000100000, -1},
        {0x7f0000250000, -1},
        {0x7f0000350000, -1},
        {0x7f0000480000, 77},
        {0x1000, -1},
    };
    for (const Case& c : cases) {
        const auto found = SharedSegmentMap::Find(MAPS, c.address);
        // Streaming the address in hex names the failing case in the output.
        EXPECT_EQ(found ? found->id : -1, c.id) << std::hex << c.address;
    }
    const auto found = SharedSegmentMap::Find(MAPS, 0x7f0000480000);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->start, 0x7f0000400000u);
    EXPECT_EQ(found->end, 0x7f0000500000u);
}

TEST(SharedSegmentMapTest, SkipsMalformedLines) {
    // Every line before the blank one breaks one field: no range, a cut range, a non-hex start, a
    // non-numeric id, a negative id, no id at all, or an id too large for an int. None of them may
    // be the answer. Only the last line, which has no trailing newline, yields id 6.
    const std::string maps = "garbage\n"
                             "7f00-\n"
                             "zz00-7f10 rw-s 0 00:01 5 /SYSV0\n"
                             "7f00-7f10 rw-s 0 00:01 x5 /SYSV0\n"
                             "7f00-7f10 rw-s 0 00:01 -5 /SYSV0\n"
                             "7f00-7f10 rw-s 0 00:01\n"
                             "7f00-7f10 rw-s 0 00:01 99999999999999 /SYSV0\n"
                             "\n"
                             "7f00-7f10 rw-s 0 00:01 6 /SYSV0";
    const auto found = SharedSegmentMap::Find(maps, 0x7f08);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id, 6);
    EXPECT_FALSE(SharedSegmentMap::Find("", 0x7f08));
}

TEST(SharedSegmentMapTest, FindsThisProcesssOwnSegmentEvenWhenMarkedForRemoval) {
    // IPC_RMID right after attaching marks the segment for removal, so the system frees it once
    // the process detaches. The map then lists it as deleted, and FindOwn must still find it.
    const int id = shmget(IPC_PRIVATE, 65536, IPC_CREAT | 0600);
    ASSERT_GE(id, 0);
    void* at = shmat(id, nullptr, 0);
    shmctl(id, IPC_RMID, nullptr);
    ASSERT_NE(at, reinterpret_cast<void*>(-1));
    // An address 100 bytes inside the segment must report the segment's own start, not the address
    // asked for.
    const auto found = SharedSegmentMap::FindOwn(static_cast<char*>(at) + 100);
    // Detaching before the assertions means a failing ASSERT, which returns from the test, cannot
    // leave the segment attached.
    shmdt(at);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id, id);
    EXPECT_EQ(found->start, reinterpret_cast<std::uintptr_t>(at));

    auto heap = std::make_unique<int>(0);
    EXPECT_FALSE(SharedSegmentMap::FindOwn(heap.get()));
}

} // namespace
