// The job list's own file, and the remarks that keep what the queue knows of
// its jobs.
#include <gtest/gtest.h>

#include "frontend/queue/job_list_file.h"

using namespace queue;
using commands::JobState;

namespace {

// Keeps only the lines, or nullopt when the bytes are rejected.
std::optional<JobList> lines_of(const std::string& bytes) {
    std::optional<KeptList> kept = read_job_list_file(bytes);
    if (!kept) return std::nullopt;
    return kept->lines;
}

} // namespace

TEST(JobListFile, LinesWithCrLfAfterEachAndNothingElse) {
    const JobList jobs = {"@echo.", "@x264.exe --crf 20 -o \"a b.mkv\" \"in.y4m\"", "", "@echo+"};
    const std::string text =
        "@echo.\r\n@x264.exe --crf 20 -o \"a b.mkv\" \"in.y4m\"\r\n\r\n@echo+\r\n";
    // Every line, the last and the empty one included, ends in CRLF. Empty text reads back as an
    // empty list, and a tab is kept as it is.
    EXPECT_EQ(job_list_file_text(jobs), text);
    EXPECT_EQ(lines_of(text), jobs);
    EXPECT_EQ(lines_of(""), JobList{});
    EXPECT_EQ(lines_of("@rem\ta tab\r\n"), JobList{"@rem\ta tab"});
    // Rejected inputs are a missing final CRLF, bare LF, NUL bytes, a lone CR, and a 0x7f byte.
    for (const std::string& damaged :
         {std::string("@echo.\r\n@echo+"), std::string("@echo.\n@echo+\n"),
          std::string("@echo.\r\n\0\0\0\r\n", 11), std::string("a\rb\r\n"),
          std::string("\x7f\r\n")})
        EXPECT_FALSE(read_job_list_file(damaged)) << damaged;
}

TEST(JobListFile, ARemarkBeforeAJobKeepsWhatTheQueueKnowsOfIt) {
    const JobList lines = {"@echo.", "@rem @x264.exe -o a.mkv a.y4m", "@echo+",
                           "@echo.", "@x264.exe -o b.mkv b.y4m",      "@echo+",
                           "@echo.", "@x264.exe -o c.mkv c.y4m",      "@echo+"};
    std::vector<commands::Job> jobs = commands::read_jobs(lines);
    ASSERT_EQ(jobs.size(), 3u);
    jobs[0].id = 4, jobs[0].state = JobState::done;
    jobs[1].id = 5, jobs[1].state = JobState::failed;
    jobs[1].reason = "x264 [error]: could not open input file `b.y4m'";
    jobs[2].id = 6, jobs[2].target_size = 5242880; // waiting: a remark for its size only
    const std::string text = job_list_file_text(lines, jobs);
    // Each remark sits just before its block's "@echo.", giving id, state, any failure reason
    // after a colon, and a size.
    EXPECT_EQ(text, "@rem quorbel job 4 done\r\n" +
                        job_list_file_text({lines[0], lines[1], lines[2]}) +
                        "@rem quorbel job 5 failed: x264 [error]: could not open input file "
                        "`b.y4m'\r\n" +
                        job_list_file_text({lines[3], lines[4], lines[5]}) +
                        "@rem quorbel job 6 waiting size 5242880\r\n" +
                        job_list_file_text({lines[6], lines[7], lines[8]}));
    std::optional<KeptList> kept = read_job_list_file(text);
    ASSERT_TRUE(kept);
    // Remarks that are read back are removed from the lines. The kept jobs are looked up by the
    // line where each block starts: 0, 3 and 6.
    EXPECT_EQ(kept->lines, lines);
    ASSERT_EQ(kept->jobs.size(), 3u);
    EXPECT_EQ(kept->jobs[0].id, 4u);
    EXPECT_EQ(kept->jobs[0].state, JobState::done);
    EXPECT_EQ(kept->jobs[3].state, JobState::failed);
    EXPECT_EQ(kept->jobs[3].reason, jobs[1].reason);
    EXPECT_EQ(kept->jobs[6].target_size, 5242880);
    // A remark that stands before no job, or that says nothing the queue
    // knows, is a line like any other.
    for (const char* line : {"@rem quorbel job 4 done", "@rem quorbel job 0 done",
                             "@rem quorbel job 4 finished", "@rem quorbel job 4 done size x"}) {
        // Only the second copy of the line stands right before a block's "@echo.". Only a
        // well-formed remark is taken up there, leaving three lines; id 0, the word "finished" and
        // size "x" keep all four.
        const std::string bytes = std::string(line) + "\r\n@echo+\r\n" + line + "\r\n@echo.\r\n";
        kept = read_job_list_file(bytes);
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->lines.size(), line == std::string("@rem quorbel job 4 done") ? 3u : 4u)
            << line;
    }
}
