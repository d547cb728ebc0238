// The queue as a user meets it: progress that never runs ahead of the
// scripts, time left that the rate supports, one output per job, a Stop,
// and a Clear that asks.
#include <gtest/gtest.h>

#include "front_end_fixture.h"
#include "frontend/queue/queue_progress.h"
#include "frontend/queue/running_record.h"

using namespace ui;
using test::FrontEndTest;

namespace {

// A job piped into `log`: two passes (the first writing no video) or one.
commands::JobList job(const std::string& name, const std::string& log, bool two_passes,
                      const std::string& dir) {
    const std::string in = "\"C:\\in\\clip.y4m\"", pipe = " 2>&1|runlog.exe \"" + log + "\"";
    commands::JobList lines = {"@echo.", "@echo Input:" + in};
    const std::string stats = " --stats \"" + dir + name + ".stat\"";
    if (two_passes) lines.push_back("@x264.exe" + stats + " -p 1 -B 900 -o nul " + in + pipe);
    lines.push_back("@x264.exe" + std::string(two_passes ? stats + " -p 2 -B 900" : " --crf 20") +
                    " -o \"" + dir + name + ".mkv\" " + in + pipe);
    lines.push_back("@echo+");
    return lines;
}

} // namespace

TEST_F(FrontEndTest, JobsThatShareALogAreDoneOnlyWhenTheScriptHasGonePastThem) {
    os.clock = 1'800'000'000;
    app.start();
    // The same clip queued twice: a two-pass job, then a CRF job, one log.
    const std::string log = dir.file("clip.y4m.txt");
    app.append_jobs(job("two", log, true, dir.path()));
    app.append_jobs(job("crf", log, false, dir.path()));
    press(Ctl::start);
    const std::string frame = "------\r\nStartTime: x\r\n";
    // The two-pass job's first pass: its log's frame is the first job's.
    os.write_file(log, frame);
    processes.titles[4242] = "x264 [37.6%] 94/250 frames, 30 fps";
    os.clock = *os.clock + 3;
    app.on_timer(Timer::watch_scripts);
    EXPECT_EQ(view.title.rfind("quorbel - 0 of 2 done - 12%", 0), 0u) << view.title;
    EXPECT_EQ(view.job_labels[0].text, "running: pass 1 of 2, 37%");
    EXPECT_EQ(view.job_labels[1].text, "waits its turn");
    // Its second pass: still the first job's.
    os.write_file(log, frame + "EndTime: x\r\n" + frame);
    processes.titles[4242] = "x264 [50.0%] 125/250 frames, 30 fps";
    os.clock = *os.clock + 10;
    app.on_timer(Timer::watch_scripts);
    EXPECT_EQ(view.title.rfind("quorbel - 0 of 2 done - 50%", 0), 0u) << view.title;
    EXPECT_EQ(view.job_labels[0].text, "running: pass 2 of 2, 50%");
    // The third frame is the CRF job's: now the first is done.
    os.write_file(log, frame + "EndTime: x\r\n" + frame + "EndTime: x\r\n" + frame);
    processes.titles[4242] = "x264 [10.0%] 25/250 frames, 30 fps";
    os.clock = *os.clock + 10;
    app.on_timer(Timer::watch_scripts);
    EXPECT_EQ(view.title.rfind("quorbel - 1 of 2 done - 70%", 0), 0u) << view.title;
}

TEST_F(FrontEndTest, AfterARestartTheTimeLeftIsTheRunsOwn) {
    os.clock = 1'800'000'000;
    app.start();
    app.append_jobs(job("a", dir.file("a.txt"), false, dir.path()));
    processes.alive[4242] = 77;
    press(Ctl::start);
    // The window was killed; the script runs on. A new window, 90 seconds
    // after the start, sees x264 at a third of its pass.
    os.clock = *os.clock + 90;
    test::RecordingView view2;
    test::ScriptedDialogs dialogs2;
    ui::FrontEnd again{{os, probe, processes, tools}, view2, dialogs2, dir.path()};
    again.start();
    processes.titles[4242] = "x264 [33.3%] 100/300 frames, 30 fps";
    again.on_timer(Timer::watch_scripts);
    EXPECT_EQ(view2.title, "quorbel - 0 of 1 done - 33% - 0:03:00 left");
    // Time left is told only once a rate is known, with a day count beyond a day.
    EXPECT_EQ(queue::progress_title(0, 1, 0.005, 3600), "quorbel - 0 of 1 done - 0%");
    EXPECT_EQ(queue::progress_title(0, 1, 0.5, 5), "quorbel - 0 of 1 done - 50%");
    EXPECT_EQ(queue::progress_title(0, 3, 0.02, 3600),
              "quorbel - 0 of 3 done - 2% - 2 days 1:00:00 left");
    EXPECT_EQ(queue::progress_title(0, 3, 0.25, 3600 * 30),
              "quorbel - 0 of 3 done - 25% - 3 days 18:00:00 left");
    EXPECT_EQ(queue::progress_title(0, 3, 0.01, 86400 * 3), "quorbel - 0 of 3 done - 1%");
}

TEST_F(FrontEndTest, OneOutputIsOneJobs) {
    app.start();
    s.x264input = "direct";
    // The same clip picked for a second job: the output alone takes a new name.
    dialogs.files = {std::string("C:\\in\\clip.y4m")};
    press(Ctl::input_button);
    EXPECT_EQ(s.outfile, "C:\\in\\clip.mp4");
    press(Ctl::add);
    dialogs.files = {std::string("C:\\in\\clip.y4m")};
    press(Ctl::input_button);
    EXPECT_EQ(s.outfile, "C:\\in\\clip (2).mp4");
    EXPECT_EQ(s.statsname, dir.path() + "stats\\clip.y4m.stat");
    // A typed output that a queued job writes is refused, naming that job.
    s.outfile = "C:\\in\\clip.mp4";
    press(Ctl::add);
    EXPECT_EQ(dialogs.asked.back(), "message|Add|The job was not added: \"Output file\" is what "
                                    "job 1 (C:\\in\\clip.y4m) of the list writes.");
    EXPECT_EQ(app.queue().jobs().size(), 1u);
}

TEST_F(FrontEndTest, StopEndsTheScriptsAndTheirProgramsAndLeavesTheJobsToRunAgain) {
    app.start();
    app.append_jobs(job("a", dir.file("a.txt"), false, dir.path()));
    app.append_jobs(job("b", dir.file("b.txt"), true, dir.path()));
    app.append_jobs(job("c", dir.file("c.txt"), false, dir.path()));
    press(Ctl::start);
    // a was made; b's first pass ended (its stats file has its own name) and
    // its second was running.
    os.write_file(dir.file("a.mkv"), "video");
    os.write_file(dir.file("a.txt"), "------\r\nStartTime: x\r\nEndTime: x\r\n");
    os.write_file(dir.file("b.stat"), "#options: 1\n");
    os.write_file(dir.file("b.txt"), "------\r\nStartTime: x\r\nEndTime: x\r\n------\r\n"
                                     "StartTime: x\r\n");
    app.on_timer(Timer::watch_scripts);
    dialogs.yes = false;
    app.on_menu(MenuItem::stop); // asked, and answered No: nothing ends
    EXPECT_EQ(processes.calls.back(), "start " + dir.file("temp.bat") + " in " + dir.path());
    dialogs.yes = true;
    app.on_menu(MenuItem::stop);
    EXPECT_EQ(processes.calls.back(), "end 4242");
    EXPECT_EQ(dialogs.asked.back(),
              "message|Stop|The queue was stopped. 1 of 3 jobs had finished before it was stopped; "
              "it is marked done. Start runs the other 2. 1 of them goes on from its second "
              "pass: the first had ended.");
    EXPECT_FALSE(os.file_exists(dir.file("temp.bat")));
    EXPECT_FALSE(os.file_exists(dir.file("quorbel.running")));
    std::vector<std::string> labels;
    for (const JobLabel& l : view.job_labels) labels.push_back(l.text);
    EXPECT_EQ(labels, (std::vector<std::string>{"done", "waiting", "waiting"}));
    EXPECT_EQ(view.title, "quorbel");
    // Stop is there only while scripts run.
    size_t asked = dialogs.asked.size();
    app.on_menu(MenuItem::stop);
    EXPECT_EQ(dialogs.asked.size(), asked);
}

TEST_F(FrontEndTest, ClearAsksFirstWhenJobsHaveNotRun) {
    app.start();
    app.append_jobs(job("a", dir.file("a.txt"), false, dir.path()));
    dialogs.yes = false;
    press(Ctl::clear);
    EXPECT_EQ(dialogs.asked.back(),
              "yesno|Clear|The list holds 1 job that has not run. Remove it?");
    EXPECT_EQ(app.queue().jobs().size(), 1u);
    dialogs.yes = true;
    press(Ctl::clear);
    EXPECT_TRUE(app.queue().lines().empty());
    // An empty list, or one of done jobs only, is cleared without a word.
    app.append_jobs({"@echo.", "@rem @x264.exe -o a.mkv a.y4m", "@echo+"});
    size_t asked = dialogs.asked.size();
    press(Ctl::clear);
    EXPECT_EQ(dialogs.asked.size(), asked);
    EXPECT_TRUE(app.queue().lines().empty());
}
