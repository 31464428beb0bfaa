/*
 * Exercises the repository that creates critical sections by category, and the scoped lock that
 * enters one for the length of a block. Sections come from CreateLock, are counted for their
 * category, and go either through ReleaseLock or when the whole instance is destroyed. The
 * repository is one shared instance, so the fixture destroys it around each test and counts start
 * afresh. Whether a section is held is checked from a second thread, because the holding thread
 * can enter it again.
 */
#include "CSRepository.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
class CSRepositoryTest : public testing::Test
{
protected:
    // Destroying first as well as last keeps sections left by other code in the process out of the
    // counts.
    void SetUp() override { CCSRepository::DestroyInstance(); }
    void TearDown() override { CCSRepository::DestroyInstance(); }
};
} // namespace

TEST_F(CSRepositoryTest, CreateFilesSectionsPerCategoryAndRejectsOutOfRange)
{
    CCSRepository* repository = CCSRepository::GetInstance();
    ASSERT_NE(repository, nullptr);
    for (int category : {-1, 31, 1000})
        EXPECT_EQ(repository->CreateLock(category), nullptr) << category;
    wxCriticalSection* first = repository->CreateLock(9);
    wxCriticalSection* second = repository->CreateLock(9);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(repository->GetLockCount(9), 2u);
    EXPECT_EQ(repository->GetLockCount(0), 0u);
    repository->ReleaseLock(9, first);
    EXPECT_EQ(repository->GetLockCount(9), 1u);
}

TEST_F(CSRepositoryTest, ReleaseUnderWrongCategoryKeepsSectionUntilDestroy)
{
    CCSRepository* repository = CCSRepository::GetInstance();
    wxCriticalSection* section = repository->CreateLock(25);
    // None of these three calls may remove the section: the first names another category, the
    // second a null section, the third a category out of range. The count for 25 therefore stays
    // 1.
    repository->ReleaseLock(24, section);
    repository->ReleaseLock(25, nullptr);
    repository->ReleaseLock(31, section);
    EXPECT_EQ(repository->GetLockCount(25), 1u);
    // DestroyInstance deletes what is still filed; the sanitizer run would
    // report a leak otherwise.
    CCSRepository::DestroyInstance();
}

TEST_F(CSRepositoryTest, ScopedLockWithInvalidCategoryDoesNotBuildRepository)
{
    wxCriticalSection unfiled;
    {
        // The section pointer is valid, so the category alone is the reason why nothing is
        // entered.
        CCSLock lock(31, &unfiled, "CSRepositoryTest::Body", __LINE__);
        CCSLock negative(-1, &unfiled, "CSRepositoryTest::Body", __LINE__);
    }
    // The section was never entered, so another thread can take it at once.
    std::thread other([&] {
        EXPECT_TRUE(unfiled.TryEnter());
        unfiled.Leave();
    });
    other.join();
}

TEST_F(CSRepositoryTest, ScopedLockWithNullSectionBuildsRepositoryAndLocksNothing)
{
    CCSLock lock(0, nullptr, "CSRepositoryTest::Body", __LINE__);
    EXPECT_EQ(lock.GetCategory(), 0);
    EXPECT_STREQ(lock.GetMethodName(), "CSRepositoryTest::Body");
    EXPECT_NE(CCSRepository::GetInstance(), nullptr);
}

TEST_F(CSRepositoryTest, ScopedLockHoldsSectionForItsScopeOnly)
{
    wxCriticalSection* section = CCSRepository::GetInstance()->CreateLock(1);
    wxCriticalSection* independent = CCSRepository::GetInstance()->CreateLock(1);
    // Both flags start at the opposite of the expected result, so a thread that did not run would
    // fail the test.
    std::atomic<bool> takenWhileHeld{true};
    std::atomic<bool> independentFree{false};
    {
        CCSLock lock(1, section, "CSRepositoryTest::Body", __LINE__);
        // Re-entrant for the holding thread.
        CCSLock again(1, section, "CSRepositoryTest::Body", __LINE__);
        std::thread other([&] {
            takenWhileHeld = section->TryEnter();
            if (takenWhileHeld)
                section->Leave();
            independentFree = independent->TryEnter();
            if (independentFree)
                independent->Leave();
        });
        // Joined inside the block, so both attempts happen while the section is held.
        other.join();
    }
    EXPECT_FALSE(takenWhileHeld);
    EXPECT_TRUE(independentFree);
    std::thread after([&] {
        EXPECT_TRUE(section->TryEnter());
        section->Leave();
    });
    after.join();
}
