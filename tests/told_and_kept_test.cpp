// What the window keeps and what it tells: the job list across runs, files
// that hold no settings, writes that fail, and the result of each script.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "front_end_fixture.h"
#include "frontend/queue/job_list_file.h"
#include "frontend/queue/script_report.h"
#include "frontend/session/session.h"

using namespace ui;
using test::FrontEndTest;

using test::crlf;

// Counts whole-file writes through os.writes, which TestOs raises in create_temp for each write
// begun, including ones that go on to fail. The jobs file is written with CR LF after each line,
// and the queue must read back exactly those three lines. The view must show the same list the
// queue holds.
TEST_F(FrontEndTest, TheJobListIsKeptInItsFileAfterEveryChange) {
    session::create_working_folders(os, {dir.path()});
    os.write_file(dir.file("quorbel.jobs"), crlf({"@echo.", "@x264.exe --crf 20", "@echo+"}));
    app.start();
    EXPECT_EQ(app.queue().lines(), (commands::JobList{"@echo.", "@x264.exe --crf 20", "@echo+"}));
    EXPECT_EQ(view.job_lines, app.queue().lines());

    // "Files input" writes the file once, however many files it queues.
    dialogs.folder = "F:\\out\\";
    dialogs.multi = {"E:\\a.avs", "E:\\b.avs", "E:\\c.avs"};
    // The count is read before the press, so "before + 1" holds only if all three queued jobs go
    // out in a single write of the file.
    int before = os.writes[dir.file("quorbel.jobs")];
    press(Ctl::files_input);
    EXPECT_EQ(os.writes[dir.file("quorbel.jobs")], before + 1);
    // The file must equal job_list_file_text of the queue byte for byte, so that function alone
    // decides the on-disk form.
    EXPECT_EQ(test::read(dir.file("quorbel.jobs")), queue::job_list_file_text(app.queue().lines()));
    press(Ctl::shut);
    // 26 is the length of "shutdown.exe -s -f -t 30\r\n": 24 characters plus CR LF. The check
    // therefore needs the shut line to be the file's last line, ending in CR LF.
    EXPECT_EQ(test::read(dir.file("quorbel.jobs"))
                  .substr(test::read(dir.file("quorbel.jobs")).size() - 26),
              "shutdown.exe -s -f -t 30\r\n");

    // A write that fails is told once, until one works again.
    os.fail_at = test::TestOs::Step::mid_write;
    // The entries are endings, so only writes to paths ending in "quorbel.jobs" fail. At
    // mid_write, TestOs puts half the bytes into the temp file, returns false, and last_error
    // reports "the disk is full".
    os.failing = {"quorbel.jobs"};
    std::string kept = test::read(dir.file("quorbel.jobs"));
    // Two presses give two failing writes, yet the message must be counted once.
    press(Ctl::shut);
    press(Ctl::shut);
    EXPECT_EQ(std::count(dialogs.asked.begin(), dialogs.asked.end(),
                         "message|quorbel|Cannot write " + dir.file("quorbel.jobs") +
                             ": the disk is full"),
              1);
    // The half written into the temp file must never take the jobs file's name.
    EXPECT_EQ(test::read(dir.file("quorbel.jobs")), kept); // the old file, whole
    os.fail_at = test::TestOs::Step::none;
    // Once writes work again, the next write succeeds. test::read gives "<missing>" for an absent
    // file, so "" shows the file exists and is empty.
    press(Ctl::clear);
    EXPECT_EQ(test::read(dir.file("quorbel.jobs")), "");
}

// The last line is cut short and has no CR LF after it. The test expects none of the file's lines
// to be read, rather than the whole lines before the cut.
TEST_F(FrontEndTest, ADamagedJobListIsSetAsideAndToldOnce) {
    const std::string damaged = "@echo.\r\n@x264.exe --crf 20 -o \"a.mkv\" \"in.y4m\"\r\n@ech";
    os.write_file(dir.file("quorbel.jobs"), damaged);
    app.start();
    EXPECT_TRUE(app.queue().lines().empty());
    EXPECT_EQ(dialogs.asked.back(), "message|quorbel|" + dir.file("quorbel.jobs") +
                                        " is damaged and was not read; it is kept as " +
                                        dir.file("quorbel.jobs") +
                                        ".unreadable. The job list starts empty.");
    // The set-aside copy must hold the damaged bytes unchanged.
    EXPECT_EQ(test::read(dir.file("quorbel.jobs.unreadable")), damaged);
    size_t told = dialogs.asked.size();
    // A second front end over the same folder, fakes and dialogs. Since dialogs.asked is shared,
    // an unchanged size proves the second start told nothing.
    FrontEnd again({os, probe, processes, tools}, view, dialogs, dir.path());
    again.start(); // nothing left to tell
    EXPECT_EQ(dialogs.asked.size(), told);
}

// An empty settings file must be handled like a damaged one: it is moved aside, not loaded as a
// file with every value missing.
TEST_F(FrontEndTest, SettingsFilesWithoutOneSettingAreSetAsideNotLoaded) {
    session::create_working_folders(os, {dir.path()});
    os.write_file(dir.file("quorbel.ini"), ""); // killed during the save at exit
    app.start();
    // 1 and "10" are the values the test expects from the built-in defaults.
    EXPECT_EQ(s.mode, 1); // the built-in defaults, not "broken settings"
    EXPECT_EQ(s.minqp, "10");
    EXPECT_EQ(dialogs.asked.back(),
              "message|quorbel|" + dir.file("quorbel.ini") +
                  " held no settings (it was empty or damaged); it is kept as " +
                  dir.file("quorbel.ini") + ".unreadable. The built-in defaults are used.");
    // "" rather than "<missing>" shows the set-aside copy exists and keeps the empty content.
    EXPECT_EQ(test::read(dir.file("quorbel.ini.unreadable")), "");

    // "L" of a named configuration of junk loads nothing and sets it aside.
    os.write_file(dir.file("configs/fast.ini"), "\x1f\x8b\x08 gzip, not settings");
    // A value set beforehand; finding it unchanged after "L" proves nothing was loaded.
    s.value = "33";
    s.cfgname = "fast";
    press(Ctl::load_config);
    EXPECT_EQ(s.value, "33");
    // The message uses the backslash form of the path, built here by hand, though the file was
    // written as "configs/fast.ini". The dialog's title is "L".
    EXPECT_EQ(dialogs.asked.back(),
              "message|L|" + dir.path() + "configs\\fast.ini" +
                  " held no settings (it was empty or damaged); it is kept as " + dir.path() +
                  "configs\\fast.ini.unreadable. Nothing was loaded.");
    // view.items default-constructs an empty list for a control never given items, so this also
    // passes if the list was never set.
    EXPECT_TRUE(view.items[Ctl::cfgname].empty());
}

// At Step::replace, the temp file is written in full but never takes the target's name, so the old
// contents must survive.
TEST_F(FrontEndTest, FailedSettingsWritesAreToldAndLeaveTheOldFile) {
    session::create_working_folders(os, {dir.path()});
    os.write_file(dir.file("quorbel.ini"), "mode = 6\r\n");
    os.write_file(dir.file("configs/fast.ini"), "mode = 2\r\n");
    app.start();
    // failing is left empty, so fails() makes every commit fail. That is why the save at exit
    // fails as well as the configuration save.
    os.fail_at = test::TestOs::Step::replace;
    s.cfgname = "fast";
    press(Ctl::save_config);
    EXPECT_EQ(dialogs.asked.back(), "message|quorbel|Cannot write " +
                                        dir.file("configs\\fast.ini") + ": the disk is full");
    EXPECT_EQ(test::read(dir.file("configs/fast.ini")), "mode = 2\r\n");
    // shut_down reports false when its save of quorbel.ini fails.
    EXPECT_FALSE(app.shut_down()); // the save at exit
    EXPECT_EQ(dialogs.asked.back(),
              "message|quorbel|Cannot write " + dir.file("quorbel.ini") + ": the disk is full");
    EXPECT_EQ(test::read(dir.file("quorbel.ini")), "mode = 6\r\n");
}

// Each job is a five-line block: an input echo, an output echo, an x264 line with an optional log
// pipe, and the end marker. The report counts a job as producing its file only when a non-empty
// output was written after the script started.
TEST_F(FrontEndTest, EachEndedScriptIsReportedWithTheJobsThatMadeNoFile) {
    app.start();
    auto job = [&](const std::string& name, const std::string& log) {
        return commands::JobList{"@echo.", "@echo Input:\"C:\\in\\" + name + ".y4m\"",
                                 "@echo Output:\"" + dir.file(name + ".mkv") + "\"",
                                 "@x264.exe -o \"" + dir.file(name + ".mkv") + "\" \"C:\\in\\" +
                                     name + ".y4m\"" + log,
                                 "@echo+"};
    };
    // Four jobs go into one script. Only "stale" has no runlog pipe, so its report line reads "(no
    // log)".
    for (const auto& lines :
         {job("made", " 2>&1|runlog.exe \"C:\\log\\made.txt\""),
          job("empty", " 2>&1|runlog.exe \"C:\\log\\empty.txt\""), job("stale", ""),
          job("none", " 2>&1|runlog.exe \"C:\\log\\none.txt\"")})
        app.append_jobs(lines);
    // An earlier run's video, written an hour before the start.
    os.write_file(dir.file("stale.mkv"), "video");
    // Moving stale.mkv an hour back makes it predate the start, so its existence alone must not
    // count as produced.
    std::filesystem::last_write_time(dir.file("stale.mkv"),
                                     std::filesystem::file_time_type::clock::now() -
                                         std::chrono::hours(1));
    // The title counts done jobs against all jobs in running scripts.
    press(Ctl::start);
    EXPECT_EQ(view.title, "quorbel - 0 of 4 done");
    // After the queue is replaced and started again, the title counts both scripts' jobs: 4 + 1 =
    // 5. Only one 500 ms watch timer is started for the two scripts.
    app.replace_jobs(job("later", ""));
    press(Ctl::start); // a second script, with the job added since
    EXPECT_EQ(view.title, "quorbel - 0 of 5 done");
    EXPECT_EQ(view.timers_of(Timer::watch_scripts), std::vector<int>{500});

    // made.mkv has bytes and counts. empty.mkv exists but is empty, so it is listed among the jobs
    // that made no file.
    os.write_file(dir.file("made.mkv"), "video");
    os.write_file(dir.file("empty.mkv"), "");
    os.delete_file(dir.file("temp.bat")); // its last line, at its end
    processes.ended = {4242};
    // Exactly one new message must come from this tick.
    size_t asked = dialogs.asked.size();
    app.on_timer(Timer::watch_scripts);
    ASSERT_EQ(dialogs.asked.size(), asked + 1);
    EXPECT_EQ(dialogs.asked.back(),
              "message|quorbel|The queue's first script has ended: 1 of 4 jobs produced their "
              "file.\n\n"
              "No file came from:\n" +
                  dir.file("empty.mkv") + " (log: C:\\log\\empty.txt)\n" + dir.file("stale.mkv") +
                  " (no log)\n" + dir.file("none.mkv") + " (log: C:\\log\\none.txt)");
    // The ended script's four jobs leave the title, leaving the second script's single job.
    EXPECT_EQ(view.title, "quorbel - 0 of 1 done");
    // A second watch timer has been started, so watching goes on for the other script.
    EXPECT_EQ(view.timers_of(Timer::watch_scripts).size(), 2u); // still watching the other

    // The second script ends the same way: its batch file is removed and its process id is added
    // to the ended set.
    os.delete_file(dir.file("temp2.bat"));
    processes.ended = {4242, 4243};
    app.on_timer(Timer::watch_scripts);
    // rfind with position 0 is a prefix test. The message must start with the ordinal "second" and
    // the singular "job".
    EXPECT_EQ(dialogs.asked.back().rfind(
                  "message|quorbel|The queue's second script has ended: 0 of 1 job", 0),
              0u);
    // With no script left running, the title returns to the bare name.
    EXPECT_EQ(view.title, "quorbel");
    // The count stays at two: no new timer is started once nothing runs.
    EXPECT_EQ(view.timers_of(Timer::watch_scripts).size(), 2u); // nothing left to watch
}

// Two checks refuse a name. The ANSI code page cannot hold a "?" the dialogs gave back. The
// console check comes from TestOs.ansi_to_console, which returns nothing when the text holds a
// character in console_lacks.
TEST_F(FrontEndTest, NamesThatCannotReachTheProgramsAsPickedAreRefused) {
    app.start();
    os.console_lacks = "\xa4"; // as code page 437 lacks the currency sign of 1252
    s.outfile = "D:\\v\\kept.mp4";
    // The dialogs give "?" for what the ANSI code page cannot hold.
    dialogs.files = {std::string("C:\\v\\\xe7\x8c\xab?.mkv"), std::string("D:\\v\\price\xa4.mp4")};
    // The refused pick leaves the field empty instead of storing the name.
    press(Ctl::input_button);
    EXPECT_EQ(dialogs.asked.back(), "message|quorbel|\"C:\\v\\\xe7\x8c\xab?.mkv\" holds characters "
                                    "that the ANSI code page cannot hold.");
    EXPECT_EQ(s.infile, "");
    // A name that passes the ANSI check but fails the console check is refused with the other
    // message, and the earlier output stays.
    press(Ctl::output_button);
    EXPECT_EQ(dialogs.asked.back(), "message|quorbel|\"D:\\v\\price\xa4.mp4\" holds characters "
                                    "that the console's code page cannot hold.");
    EXPECT_EQ(s.outfile, "D:\\v\\kept.mp4");

    // Typed, they are refused by "Add", naming the field.
    s.infile = "C:\\v\\a.avs";
    // Only the log name holds the console-lacking character, so the refusal must name the
    // "Logfile" field.
    s.logname = "C:\\log\\\xa4.txt";
    press(Ctl::add);
    EXPECT_TRUE(app.queue().lines().empty());
    EXPECT_EQ(dialogs.asked.back(), "message|Add|The job was not added: \"Logfile\" holds "
                                    "characters that the console's code page cannot hold.");
    // A line edited to hold one cannot go into a batch file.
    app.replace_jobs({"@echo \xa4"});
    dialogs.files = {dir.file("jobs.bat")};
    press(Ctl::make_bat);
    EXPECT_EQ(dialogs.asked.back(),
              "message|quorbel|Cannot write " + dir.file("jobs.bat") +
                  ": a line holds characters that the console's code page cannot hold");
    // No part of the batch file may be left behind when a line is refused.
    EXPECT_FALSE(os.file_exists(dir.file("jobs.bat")));
}

// The same open dialog must appear for each of three routes: the start-up load, a change in the
// control, and "L". A cancelled dialog sets cqm back to "flat".
TEST_F(FrontEndTest, CustomMatrixAsksForAFileThroughTheDialogsOnAnEditAndOnALoad) {
    session::create_working_folders(os, {dir.path()});
    os.write_file(dir.file("quorbel.ini"), "cqm = custom...\r\n");
    // dialogs.files is empty at start-up, so the dialog is cancelled and "flat" is kept.
    app.start(); // the start-up load asks
    EXPECT_EQ(std::count(dialogs.asked.begin(), dialogs.asked.end(),
                         "open|Select a matrix file||*.*|*.*"),
              1);
    EXPECT_EQ(s.cqm, "flat");
    dialogs.files = {std::string("C:\\mats\\my.cfg")};
    // When a file is given, cqm becomes that path in double quotes.
    user(Ctl::cqm, Event::changed, "custom..."); // the user's choice asks
    EXPECT_EQ(s.cqm, "\"C:\\mats\\my.cfg\"");
    os.write_file(dir.file("configs/m.ini"), "cqm = custom...\r\n");
    s.cfgname = "m";
    press(Ctl::load_config); // so does "L", cancelled
    EXPECT_EQ(s.cqm, "flat");
    // A running total: one at start-up, one for the edit and one for "L" makes 3.
    EXPECT_EQ(std::count(dialogs.asked.begin(), dialogs.asked.end(),
                         "open|Select a matrix file||*.*|*.*"),
              3);
}

// Each log is judged only from log_from onward, its size when the run began. An output counts only
// if written between started and ended. The last block has no end marker, yet it is still a job.
TEST_F(FrontEndTest, TheReportTrustsOnlyWhatTheRunWrote) {
    using std::chrono::hours;
    auto job = [&](const std::string& name, bool ended) {
        commands::JobList lines = {
            "@echo.", "@x264.exe -o \"" + dir.file(name + ".mkv") + "\" \"C:\\in\\" + name +
                          ".y4m\" 2>&1|runlog.exe \"" + dir.file(name + ".txt") + "\""};
        if (ended) lines.push_back("@echo+");
        return lines;
    };
    commands::JobList lines;
    for (const auto& block : {job("made", true), job("failed", true), job("old_error", true),
                              job("future", true), job("unended", false)})
        lines.insert(lines.end(), block.begin(), block.end());
    // A log that told of an error in an earlier run.
    os.write_file(dir.file("old_error.txt"), "x264 [error]: could not open input file\r\n");
    os.write_file(dir.file("failed.txt"), "StartTime: earlier\r\n");
    // What each log held when the run began.
    std::vector<queue::JobRun> runs;
    for (const commands::Job& job : commands::live_jobs(lines)) {
        queue::JobRun run;
        run.final_file = job.final_file;
        run.log_file = job.log_file;
        // A log absent at the start reads from 0, so all of its text is new.
        run.log_from = os.file_info(job.log_file) ? os.file_info(job.log_file)->size : 0;
        runs.push_back(run);
    }
    ASSERT_EQ(runs.size(), 5u); // the block without its end marker is a job
    // started and ended bracket the writes below by one unit each way, so they fall within the
    // run.
    const int64_t started = os.now() - 1;

    for (const char* name : {"made", "failed", "old_error", "future", "unended"})
        os.write_file(dir.file(std::string(name) + ".mkv"), "video");
    // x264 wrote its output, then failed: the log of this run says so.
    os.write_file(dir.file("failed.txt"),
                  "StartTime: earlier\r\nx264 [error]: malloc of size 1234 failed\r\n");
    // The old error lies before log_from; only "encoded 250 frames" is new, so "old_error" counts
    // as produced.
    os.write_file(dir.file("old_error.txt"),
                  "x264 [error]: could not open input file\r\nencoded 250 frames\r\n");
    // An output dated two hours ahead falls after ended, so its file is not taken as this run's.
    std::filesystem::last_write_time(dir.file("future.mkv"),
                                     std::filesystem::file_time_type::clock::now() + hours(2));
    const int64_t ended = os.now() + 1;
    std::vector<queue::JobResult> results;
    for (queue::JobRun& run : runs) {
        run.started = started, run.ended = ended;
        results.push_back({run.final_file, run.log_file, 0, queue::judge(run, os)});
    }
    // Produced: made, old_error and unended, giving 3 of 5. The new error line of failed's log is
    // quoted under it, indented two spaces. "StartTime: earlier" is not quoted, since it predates
    // log_from.
    EXPECT_EQ(queue::script_report("The queue", results),
              "The queue has ended: 3 of 5 jobs produced their file.\n\nNo file came from:\n" +
                  dir.file("failed.mkv") + " (log: " + dir.file("failed.txt") +
                  ")\n  x264 [error]: malloc of size 1234 failed\n" + dir.file("future.mkv") +
                  " (log: " + dir.file("future.txt") + ")");
}
