// "Jobs at once": how many scripts "Start" runs, each with its own tools'
// environment file; jobs that run are not started again.
#include <gtest/gtest.h>

#include "front_end_fixture.h"

using namespace ui;
using test::FrontEndTest;

namespace {

// A fixture that adds helpers for building and queueing jobs in the same shape the list holds
// them.
struct JobsAtOnce : FrontEndTest {
    // Builds one job's four lines: an empty echo, the input echo, the x264 line piped into runlog
    // with its video and log in the test folder, and the closing "@echo+". The expected script
    // bodies are built from the same lines, so each script is compared against exactly what was
    // queued.
    commands::JobList job(const std::string& name) {
        return {"@echo.", "@echo Input:\"C:\\in\\" + name + ".y4m\"",
                "@x264.exe -o \"" + dir.file(name + ".mkv") + "\" \"C:\\in\\" + name +
                    ".y4m\" 2>&1|runlog.exe \"" + dir.file(name + ".txt") + "\"",
                "@echo+"};
    }
    // Each name goes in through its own append_jobs call, so three names make three jobs in the
    // list's order.
    void queue(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            commands::JobList lines = job(name);
            app.append_jobs(lines);
        }
    }
};

} // namespace

TEST_F(JobsAtOnce, TheCountGoesFromOneToTheProcessorsAndIsStoredWhenNotOne) {
    os.cpus = 2;
    app.start();
    EXPECT_EQ(view.fields["jobsatonce"], "1");
    // Asking for 8 on a two-processor machine is held to 2, the processor count.
    app.on_menu(ui::MenuItem::jobs_at_once, 8);
    EXPECT_EQ(s.jobsatonce, 2);
    EXPECT_EQ(view.fields["jobsatonce"], "2");
    app.save_settings_file();
    EXPECT_NE(test::read(dir.file("quorbel.ini")).find("\r\njobsatonce = 2\r\n"),
              std::string::npos);
    // "Load Default" keeps it: it belongs to the machine.
    press(Ctl::load_default);
    EXPECT_EQ(s.jobsatonce, 2);
    // Back at 1, the setting is left out of the saved file entirely.
    app.on_menu(ui::MenuItem::jobs_at_once, 1);
    app.save_settings_file();
    EXPECT_EQ(test::read(dir.file("quorbel.ini")).find("jobsatonce"), std::string::npos);
    // A machine with fewer processors than stored runs as many as it has.
    s.jobsatonce = 2;
    os.cpus = 1;
    EXPECT_EQ(app.jobs_at_once(), 1u);
}

TEST_F(JobsAtOnce, StartRunsThatManyScriptsEachWithItsOwnEnvironmentFile) {
    os.cpus = 4;
    app.start();
    // With two at once and three jobs, the jobs are dealt in turn: a to temp.bat, b to temp2.bat,
    // then c back to temp.bat, as the expected bodies below show.
    app.on_menu(ui::MenuItem::jobs_at_once, 2);
    queue({"a", "b", "c"});
    press(Ctl::start);
    ASSERT_EQ(processes.calls.size(), 2u);
    EXPECT_EQ(processes.calls[0], "start " + dir.file("temp.bat") + " in " + dir.path());
    EXPECT_EQ(processes.calls[1], "start " + dir.file("temp2.bat") + " in " + dir.path());
    const std::string head = "@cd /d \"" + dir.path() +
                             "\"\r\n@echo Please wait until this process is set into idle.\r\n"
                             "@pausems.exe 1000\r\n";
    auto body = [&](std::initializer_list<const char*> names) {
        std::string text;
        for (const char* name : names) text += test::crlf(job(name));
        return text;
    };
    // The first script keeps the unnumbered toolenv names and the second adds its number, so no
    // two scripts share one environment file. Each script deletes itself as its last line.
    EXPECT_EQ(test::read(dir.file("temp.bat")),
              head + "@toolenv.exe run\r\n@call toolenv.bat\r\n@del toolenv.bat\r\n" +
                  body({"a", "c"}) + "del temp.bat");
    EXPECT_EQ(test::read(dir.file("temp2.bat")),
              head + "@toolenv.exe run toolenv2\r\n@call toolenv2.bat\r\n@del toolenv2.bat\r\n" +
                  body({"b"}) + "del temp2.bat");
    EXPECT_EQ(view.title, "quorbel - 0 of 3 done");
    // Both go into the record a later window resumes from.
    EXPECT_NE(test::read(dir.file("quorbel.running")).find("\r\nscript temp2.bat 4243 "),
              std::string::npos);

    // While they run, "Start" starts only the jobs added since.
    press(Ctl::start);
    EXPECT_EQ(dialogs.asked.back(),
              "message|Start|Every job of the list is running or done: nothing to start.");
    EXPECT_EQ(processes.calls.size(), 2u);
    // Job d is the only one added since the last Start, so it alone goes to a third script. The
    // numbering goes on to 3 rather than taking a running script's name.
    queue({"d"});
    press(Ctl::start);
    ASSERT_EQ(processes.calls.size(), 3u);
    EXPECT_EQ(processes.calls[2], "start " + dir.file("temp3.bat") + " in " + dir.path());
    EXPECT_EQ(test::read(dir.file("temp3.bat")),
              head + "@toolenv.exe run toolenv3\r\n@call toolenv3.bat\r\n@del toolenv3.bat\r\n" +
                  body({"d"}) + "del temp3.bat");
}

TEST_F(JobsAtOnce, LinesOutsideTheJobsAskForOneScript) {
    os.cpus = 2;
    app.start();
    app.on_menu(ui::MenuItem::jobs_at_once, 2);
    queue({"a", "b"});
    app.append_jobs({"shutdown.exe -s -f -t 30"});
    // Answering no starts nothing, as the empty call list shows.
    dialogs.yes = false;
    press(Ctl::start);
    EXPECT_EQ(dialogs.asked.back(),
              "yesno|Start|The list has lines outside its jobs, such as\nshutdown.exe -s -f -t "
              "30\nScripts that run at once cannot keep their place in the order. Start one "
              "script that runs the whole list?");
    EXPECT_TRUE(processes.calls.empty());
    dialogs.yes = true;
    // Answering yes runs a single temp.bat holding both jobs and then the outside line, in list
    // order.
    press(Ctl::start);
    ASSERT_EQ(processes.calls.size(), 1u);
    const std::string script = test::read(dir.file("temp.bat"));
    EXPECT_NE(script.find(test::crlf(job("a")) + test::crlf(job("b")) +
                          "shutdown.exe -s -f -t 30\r\ndel temp.bat"),
              std::string::npos);
}
