// The window side of queue_user_test.sh: quorbel.exe beside a real x264.exe,
// driven as a user drives it, for what a user meets in the queue:
//   - one clip picked twice, for a two-pass job and then a CRF job: the second
//     gets an output of its own, the two share the clip's log, and the title
//     never counts a job done before the script has gone past it (a job's
//     output is there by then);
//   - a two-pass job to a size x264 cannot reach (5 MB for ten seconds of a
//     plain picture): the report names it among the jobs that missed their
//     size, with the size it reached against its target.
// Environment: QUORBEL_PROGRAM (the program folder), QUORBEL_CLIPS (the
// noisy clip and the plain one, separated by "|"), QUORBEL_OUT (the output
// folder); Windows paths, folders ending in a backslash.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "running_window_win32.h"
#include "test_support.h"

using test::Running;
using ui::Ctl;

namespace {

void add(const Running& app) {
    LRESULT lines = SendMessageA(app.control(Ctl::job_list), LB_GETCOUNT, 0, 0);
    app.click(Ctl::add);
    ASSERT_GT(SendMessageA(app.control(Ctl::job_list), LB_GETCOUNT, 0, 0), lines + 2)
        << "the job was not queued";
}

} // namespace

TEST(QueueUser, SharedLogsNeverRunAheadAndAMissedSizeIsTold) {
    const std::string program = test::environment("QUORBEL_PROGRAM"),
                      out = test::environment("QUORBEL_OUT");
    const std::vector<std::string> clips = test::split(test::environment("QUORBEL_CLIPS"), '|');
    ASSERT_EQ(clips.size(), 2u);
    platform::Os& os = platform::native_os();
    Running app(program + "quorbel.exe", program);
    ASSERT_TRUE(app.window);
    ASSERT_TRUE(app.answer("x264", IDYES)); // current lines, x264 opens the inputs

    // The noisy clip twice: two passes to 2 MB, then one CRF pass.
    app.click(Ctl::size_box);
    app.choose(Ctl::mode, 6);
    app.type(Ctl::value, "2");
    ASSERT_TRUE(app.pick_input(clips[0])) << clips[0];
    const std::string two_pass = app.text(Ctl::outfile);
    add(app);
    app.click(Ctl::size_box); // off: a CRF of 26
    app.choose(Ctl::mode, 2);
    app.type(Ctl::value, "26");
    ASSERT_TRUE(app.pick_input(clips[0])) << clips[0];
    const std::string crf = app.text(Ctl::outfile);
    EXPECT_NE(crf, two_pass) << "one output for two jobs";
    EXPECT_NE(crf.find(" (2).mkv"), std::string::npos) << crf;
    add(app);
    // The plain picture, two passes to 5 MB.
    app.click(Ctl::size_box);
    app.choose(Ctl::mode, 6);
    app.type(Ctl::value, "5");
    ASSERT_TRUE(app.pick_input(clips[1])) << clips[1];
    const std::string plain = app.text(Ctl::outfile);
    add(app);

    app.click(Ctl::start);
    bool started = false, ended = false;
    std::vector<std::string> titles;
    const std::vector<std::string> outputs = {two_pass, crf, plain};
    for (int waited = 0; waited < 600000 && !ended; waited += 100) {
        bool exists = os.file_exists(program + "temp.bat");
        started = started || exists;
        ended = started && !exists;
        char text[256] = {};
        GetWindowTextA(app.window, text, sizeof text);
        unsigned done = 0, of = 0;
        if (std::sscanf(text, "quorbel - %u of %u done", &done, &of) == 2) {
            // A job the script has gone past has its output: the next one's
            // begun, or the script ended.
            unsigned there = 0;
            for (const std::string& o : outputs) there += os.file_exists(o);
            EXPECT_LE(done, there) << text;
            if (titles.empty() || titles.back() != text) titles.push_back(text);
        }
        Sleep(100);
    }
    ASSERT_TRUE(ended) << "the script did not finish within ten minutes";
    HWND result = test::find_dialog(app.pid(), "quorbel");
    ASSERT_TRUE(result) << "no result message";
    const std::string told = test::message_text(result);
    std::printf("titles: %zu; the report:\n%s\n", titles.size(), told.c_str());
    EXPECT_EQ(told.rfind("The queue has ended: 2 of 3 jobs produced their file.", 0), 0u) << told;
    const std::string missed = "\n\nMissed the target size by more than 5%:\n" + plain + ": ";
    EXPECT_NE(told.find(missed), std::string::npos) << told;
    EXPECT_NE(told.find(" bytes for a target of 5,242,880 bytes (-"), std::string::npos) << told;
    EXPECT_NE(told.find("Sizes reached:\n" + two_pass + ": "), std::string::npos) << told;
    SendMessageA(result, WM_COMMAND, IDOK, 0);
    app.click(Ctl::cancel);
    EXPECT_EQ(app.exit_code(), 0);
}
