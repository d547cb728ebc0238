// The queue's jobs and their states: ids that survive edits, done that is
// not disabled, failed with its reason, running jobs whose lines stay as
// their script runs them, and quorbel.jobs keeping all of it.
#include <gtest/gtest.h>

#include "frontend/queue/job_list_file.h"
#include "frontend/queue/job_queue.h"
#include "test_support.h"

using commands::JobList;
using commands::JobState;
using queue::JobQueue;

namespace {

JobList job(const std::string& name) {
    return {"@echo.", "@echo Input:\"C:\\in\\" + name + ".y4m\"",
            "@x264.exe --crf 20 -o \"D:\\v\\" + name + ".mkv\" \"C:\\in\\" + name + ".y4m\"",
            "@echo+"};
}

std::vector<JobState> states(const JobQueue& q) {
    std::vector<JobState> s;
    for (const commands::Job& j : q.jobs()) s.push_back(j.state);
    return s;
}

} // namespace

TEST(JobQueue, EachJobHasAnIdAndAStateThatFollowsItsLines) {
    test::TempFolder dir;
    JobQueue q(platform::native_os(), dir.file("quorbel.jobs"));
    q.append_job(job("a"));
    q.append_job(job("b"), 250, 5242880);
    q.append_job(job("c"));
    ASSERT_EQ(q.jobs().size(), 3u);
    const uint64_t a = q.jobs()[0].id, b = q.jobs()[1].id, c = q.jobs()[2].id;
    EXPECT_TRUE(a != b && b != c && a != c);
    EXPECT_EQ(q.jobs()[1].frames, 250);
    EXPECT_EQ(q.jobs()[1].target_size, 5242880);

    // Running: its lines stay as the script runs them.
    q.set_running(b);
    EXPECT_EQ(states(q),
              (std::vector<JobState>{JobState::waiting, JobState::running, JobState::waiting}));
    EXPECT_TRUE(q.locked(5));
    EXPECT_FALSE(q.locked(1));
    // Done: every line but the markers marked as "Disable" marks them.
    EXPECT_TRUE(q.set_done(b));
    EXPECT_EQ(q.lines()[6], "@rem " + job("b")[2]);
    EXPECT_EQ(q.lines()[7], "@echo+");
    EXPECT_FALSE(q.locked(5));
    // Failed, with x264's reason; a job whose lines a user marks is disabled.
    q.set_running(c);
    q.set_failed(c, "x264 [error]: could not open input file");
    q.toggle_disabled_line(2);
    EXPECT_EQ(states(q),
              (std::vector<JobState>{JobState::disabled, JobState::done, JobState::failed}));
    EXPECT_EQ(q.jobs()[2].reason, "x264 [error]: could not open input file");
    // Done is not disabled: a line of the done job enabled again makes it wait.
    q.toggle_disabled_line(6);
    EXPECT_EQ(q.jobs()[1].state, JobState::waiting);
    q.toggle_disabled_line(6);
    EXPECT_EQ(q.jobs()[1].state, JobState::disabled);

    // Edits keep what is known of the jobs around them.
    q.delete_block_at(1);
    ASSERT_EQ(q.jobs().size(), 2u);
    EXPECT_EQ(q.jobs()[0].id, b);
    EXPECT_EQ(q.jobs()[0].target_size, 5242880);
    EXPECT_EQ(q.jobs()[1].id, c);
    EXPECT_EQ(q.jobs()[1].state, JobState::failed);
    q.replace_line(6, job("c")[2] + " --threads 2"); // edited, still the failed job
    EXPECT_EQ(q.jobs()[1].id, c);
    EXPECT_EQ(q.jobs()[1].threads, 2u);
}

TEST(JobQueue, QuorbelJobsKeepsIdsStatesReasonsAndSizes) {
    test::TempFolder dir;
    platform::Os& os = platform::native_os();
    JobQueue q(os, dir.file("quorbel.jobs"));
    for (const char* name : {"a", "b", "c", "d"}) q.append_job(job(name), 0, 1000);
    const uint64_t ids[] = {q.jobs()[0].id, q.jobs()[1].id, q.jobs()[2].id, q.jobs()[3].id};
    q.set_done(ids[0]);
    q.set_failed(ids[1], "x264 [warning]: 2pass curve failed to converge");
    q.set_running(ids[2]);
    ASSERT_FALSE(q.keep());

    JobQueue again(os, dir.file("quorbel.jobs"));
    ASSERT_FALSE(again.load());
    EXPECT_EQ(again.lines(), q.lines());
    ASSERT_EQ(again.jobs().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(again.jobs()[i].id, ids[i]);
        EXPECT_EQ(again.jobs()[i].target_size, 1000);
    }
    // Nothing runs in a new window until its queue is resumed.
    EXPECT_EQ(states(again), (std::vector<JobState>{JobState::done, JobState::failed,
                                                    JobState::waiting, JobState::waiting}));
    EXPECT_EQ(again.jobs()[1].reason, "x264 [warning]: 2pass curve failed to converge");
    // A new job takes an id none has.
    again.append_job(job("e"));
    EXPECT_GT(again.jobs()[4].id, ids[3]);

    // A list an older program kept: its marked block is disabled, or done.
    os.write_file(dir.file("old.jobs"),
                  queue::job_list_file_text({"@echo.", "@rem " + job("a")[2], "@echo+"}));
    JobQueue old(os, dir.file("old.jobs"));
    ASSERT_FALSE(old.load());
    EXPECT_EQ(states(old), std::vector<JobState>{JobState::disabled});
}
