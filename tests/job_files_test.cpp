// Derived names and wrapper scripts, written through the platform's file layer.
#include <gtest/gtest.h>

#include "commands_fixture.h"
#include "frontend/commands/job_block.h"
#include "frontend/commands/job_files.h"
#include "frontend/queue/batch_script.h"
#include "test_support.h"

using namespace commands;
using settings::Settings;

namespace {

// Each test gets a fresh temporary program folder whose avs, stats and log folders are given with
// their trailing backslashes. Only "avs" is created, because derive_job_files writes nothing but
// the wrapper script, and it must write that file there.
struct JobFiles : ::testing::Test {
    test::TempFolder dir;
    platform::Os& os = platform::native_os();
    std::string p = dir.path(); // the program's folder
    JobFolders folders{p + "avs\\", p + "stats\\", p + "log\\"};
    Settings s;
    void SetUp() override { ASSERT_TRUE(os.create_folder(p + "avs")); }
};

} // namespace

// An AviSynth script is recognised whatever the case of ".avs". It keeps its path as the input,
// and nothing is written into the avs folder. The stats and log names keep the full file name in
// its own case, while the output swaps the extension for ".mp4".
TEST_F(JobFiles, AvisynthInputIsUsedDirectly) {
    for (const char* name : {"movie.avs", "movie.AVS", "movie.Avs"}) {
        s.infile = std::string("C:\\video\\") + name;
        derive_job_files(s, "D:\\out\\", folders, os);
        EXPECT_EQ(s.statsname, p + "stats\\" + name + ".stat");
        EXPECT_EQ(s.logname, p + "log\\" + name + ".txt");
        EXPECT_EQ(s.outfile, "D:\\out\\movie.mp4");
        EXPECT_EQ(s.infile, std::string("C:\\video\\") + name);
    }
    EXPECT_TRUE(os.list_folder(p + "avs\\*").empty());
}

// Any other source is replaced as the input by a wrapper named after the full source name. The
// wrapper sets fs to the source, sets mfn to the source without its extension, and imports the
// include script chosen in avsinc.
TEST_F(JobFiles, OtherInputsAreWrapped) {
    s.infile = "C:\\video\\clip.mkv";
    s.avsinc = "default";
    derive_job_files(s, "C:\\video\\", folders, os);
    EXPECT_EQ(s.infile, p + "avs\\clip.mkv.avs");
    EXPECT_EQ(s.statsname, p + "stats\\clip.mkv.stat");
    EXPECT_EQ(s.logname, p + "log\\clip.mkv.txt");
    EXPECT_EQ(s.outfile, "C:\\video\\clip.mp4");
    EXPECT_EQ(*os.read_file(p + "avs\\clip.mkv.avs"),
              "fs=\"C:\\video\\clip.mkv\"\r\nmfn=\"C:\\video\\clip\"\r\n"
              "import(\"..\\avsinc\\default.avs\")\r\n");

    // The same source picked again keeps its names and rewrites its wrapper.
    s.infile = "C:\\video\\clip.mkv";
    // Picking the same source again reuses "clip.mkv.avs" rather than a numbered name, because the
    // wrapper already there is for that source. An empty avsinc imports "..\avsinc\.avs" as it
    // stands.
    s.avsinc = "";
    derive_job_files(s, "C:\\video\\", folders, os);
    EXPECT_EQ(s.infile, p + "avs\\clip.mkv.avs");
    EXPECT_EQ(*os.read_file(p + "avs\\clip.mkv.avs"),
              "fs=\"C:\\video\\clip.mkv\"\r\nmfn=\"C:\\video\\clip\"\r\nimport(\"..\\avsinc\\."
              "avs\")\r\n");
}

TEST_F(JobFiles, NamesInUseForAnotherSourceTakeTheNextFreeBaseName) {
    // A queued job of "C:\\q\\queued.y4m" that x264 opens itself.
    const JobList queued = {
        "@echo.",
        "@echo Input:\"C:\\q\\queued.y4m\"",
        "@echo Output:\"D:\\out\\queued.mp4\"",
        "@x264.exe --stats \"" + p +
            "stats\\queued.y4m.stat\" -o \"D:\\out\\queued.mp4\" "
            "\"C:\\q\\queued.y4m\" 2>&1|runlog.exe \"" +
            p + "log\\100%%.y4m.txt\"",
        "@echo+",
    };
    // A wrapper already on disk for C:\a\taken.mkv claims the base name "taken.mkv". That source
    // keeps the name, while another folder's taken.mkv must move on to "taken (2).mkv".
    ASSERT_TRUE(os.write_file(p + "avs\\taken.mkv.avs", wrapper_script("C:\\a\\taken.mkv", "")));
    struct Case {
        const char* source;
        bool direct;
        const char* folder;
        const char* base;             // the base name the names follow from
        const char* output = nullptr; // the output, when it does not follow
    } cases[] = {
        {"C:\\a\\fresh.mkv", false, "D:\\out\\", "fresh.mkv"},     // no collision
        {"C:\\a\\taken.mkv", false, "D:\\out\\", "taken.mkv"},     // its own wrapper
        {"C:\\b\\taken.mkv", false, "D:\\out\\", "taken (2).mkv"}, // another's wrapper
        // The queued source itself: its stats and log, which its jobs share,
        // but an output of its own.
        {"C:\\q\\queued.y4m", true, "D:\\out\\", "queued.y4m", "D:\\out\\queued (2).mp4"},
        {"C:\\r\\queued.y4m", true, "E:\\", "queued (2).y4m"},      // its stats name
        {"C:\\r\\QUEUED.Y4M", true, "E:\\", "QUEUED (2).Y4M"},      // letter case counts not
        {"C:\\r\\queued.avs", true, "D:\\out\\", "queued (2).avs"}, // its output name
        {"C:\\r\\100%.y4m", true, "E:\\", "100% (2).y4m"},          // its log, "%" as written
        {"C:\\r\\noext", true, "E:\\", "noext"},
    };
    NamesInUse used(queued, os);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        Settings t;
        t.x264input = c.direct ? "direct" : "avisynth";
        t.infile = c.source;
        // An empty result means the names were derived. A string would be the reason they were
        // not.
        ASSERT_FALSE(derive_job_files(t, c.folder, folders, os, used));
        std::string base = c.base;
        EXPECT_EQ(t.statsname, p + "stats\\" + base + ".stat");
        EXPECT_EQ(t.logname, p + "log\\" + base + ".txt");
        // The expected output follows from the base up to and including its last dot, for example
        // "taken (2).mkv" gives "taken (2).mp4". A base with no dot gets one added, so "noext"
        // gives "noext.mp4".
        std::string stem =
            base.find('.') == std::string::npos ? base + "." : base.substr(0, base.rfind('.') + 1);
        EXPECT_EQ(t.outfile, c.output ? c.output : c.folder + stem + "mp4");
        if (!c.direct) {
            EXPECT_EQ(t.infile, p + "avs\\" + base + ".avs");
            EXPECT_EQ(*os.read_file(t.infile), wrapper_script(c.source, ""));
        }
    }
    // Two sources of one name in one batch: the second follows the first.
    NamesInUse batch(os);
    JobList jobs;
    for (const char* source : {"C:\\a\\clip.y4m", "C:\\b\\clip.y4m"}) {
        Settings t;
        t.x264input = "direct";
        t.infile = source;
        derive_job_files(t, "D:\\out\\", folders, os, batch);
        size_t block = jobs.size();
        JobList lines = job_block(t, {});
        jobs.insert(jobs.end(), lines.begin(), lines.end());
        batch.add(jobs, block);
    }
    // Index 2 is the first block's Output line, after "@echo." and the Input line. The index 2 + 6
    // assumes each block here is six lines long.
    EXPECT_EQ(jobs[2], "@echo Output:\"D:\\out\\clip.mp4\"");
    EXPECT_EQ(jobs[2 + 6], "@echo Output:\"D:\\out\\clip (2).mp4\"");
}

// The dot in the folder "a.b" is not taken as an extension, so the base stays "clip".
TEST_F(JobFiles, SourceWithoutExtension) {
    s.infile = "C:\\a.b\\clip";
    s.avsinc = "x";
    derive_job_files(s, "C:\\a.b\\", folders, os);
    EXPECT_EQ(s.outfile, "C:\\a.b\\clip.mp4");
    EXPECT_EQ(s.infile, p + "avs\\clip.avs");
    EXPECT_EQ(*os.read_file(p + "avs\\clip.avs"),
              "fs=\"C:\\a.b\\clip\"\r\nmfn=\"C:\\a.b\\clip\"\r\nimport(\"..\\avsinc\\x.avs\")\r\n");
}

// With no input there is nothing to derive from, and the other names stay as they were.
TEST_F(JobFiles, EmptyInputChangesNothing) {
    s.statsname = "a", s.logname = "b", s.outfile = "c";
    derive_job_files(s, "D:\\", folders, os);
    EXPECT_EQ(s.statsname + s.logname + s.outfile + s.infile, "abc");
}

// The failure reads "Cannot write <wrapper path>: " followed by the system's reason. The settings
// keep their input and output, so a refused pick changes nothing.
TEST_F(JobFiles, AnUnwritableWrapperRefusesThePickAndSaysWhy) {
    s.infile = "C:\\video\\clip.mkv";
    s.outfile = "kept.mp4";
    std::optional<std::string> failure = derive_job_files(
        s, "C:\\", {p + "missing\\avs\\", p + "missing\\stats\\", p + "missing\\log\\"}, os);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->rfind("Cannot write " + p + "missing\\avs\\clip.mkv.avs: ", 0), 0u)
        << *failure;
    EXPECT_EQ(s.infile, "C:\\video\\clip.mkv");
    EXPECT_EQ(s.outfile, "kept.mp4");
}

// The saved text changes to the given folder, then adds the three toolenv lines and then every job
// line, each ending in CRLF, including the last. With no jobs only these four head lines remain.
TEST(BatchScript, SavedFileHasFourHeadLinesAndCrLfEverywhere) {
    EXPECT_EQ(
        queue::saved_batch_text("C:\\enc\\", {"@echo.", "@rem x", "@echo+"}),
        "@cd /d \"C:\\enc\\\"\r\n@toolenv.exe run\r\n@call toolenv.bat\r\n@del toolenv.bat\r\n"
        "@echo.\r\n@rem x\r\n@echo+\r\n");
    EXPECT_EQ(
        queue::saved_batch_text("C:\\enc\\", {}),
        "@cd /d \"C:\\enc\\\"\r\n@toolenv.exe run\r\n@call toolenv.bat\r\n@del toolenv.bat\r\n");
    // ".bat" is added only when the file name itself has no extension. A dot in a folder name does
    // not count.
    EXPECT_EQ(queue::batch_file_name("C:\\jobs"), "C:\\jobs.bat");
    EXPECT_EQ(queue::batch_file_name("C:\\jobs.cmd"), "C:\\jobs.cmd");
    EXPECT_EQ(queue::batch_file_name("C:\\a.b\\jobs"), "C:\\a.b\\jobs.bat");
}
