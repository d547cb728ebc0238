// The corrections after a load are the same for quorbel-cli and the window:
// a hostile settings file loaded by each gives the same quorbel.ini.
#include <gtest/gtest.h>

#include <sstream>

#include "commands_fixture.h"
#include "front_end_fixture.h"
#include "frontend/cli/cli.h"
#include "frontend/session/session.h"

using test::FrontEndTest;

// Both front ends read the same hostile text, quorbel-cli through --settings and the window as its
// own quorbel.ini, and the two files they save afterwards must match.
TEST_F(FrontEndTest, AHostileSettingsFileGivesTheSameSettingsThroughCliAndWindow) {
    // Values such as kfb = 9999, value = 700 and cqm = custom... lie outside what the settings
    // accept. The lines end in \r\n, as the saved files do, so the corrected files compare byte
    // for byte.
    const std::string hostile =
        "mode = 2\r\nvalue = 700\r\nkfb = 9999\r\nbfr = -3\r\nvbr = 101\r\nminqp = 0\r\n"
        "maxqp = 99\r\nqps = -1\r\nmb = 40\r\nref = -2\r\nthr = 77\r\nrange = 999\r\n"
        "sct = 1000\r\nvbs = 999999\r\nvmb = -1\r\nvib = 7.5\r\nbv = 3\r\ndeb-a = 99\r\n"
        "deb-b = -99\r\nfa = 12\r\nbias = -500\r\ncqm = custom...\r\nm = 77\r\nms = -4\r\n"
        "tre = 9\r\nae = 12\r\nmuxer = -7\r\navsinc = missing\r\nsizemode = 0\r\naq = 1\r\n"
        "x264cli = newest\r\n";
    os.write_file(dir.file("hostile.ini"), hostile);

    // quorbel-cli
    test::TempFolder cli_folder;
    // Empty fakes: quorbel-cli probes no media and finds no x264, so its saved file holds no x264
    // details, which is why the window's file is cut below.
    test::FakeProbe no_media;
    test::FakeTools no_tools;
    std::ostringstream out, err;
    // Exit status 0 means the load and the save succeeded; on failure the assertion prints what
    // quorbel-cli wrote to its error stream.
    ASSERT_EQ(cli::run({"--program-folder", cli_folder.path(), "--settings",
                        dir.file("hostile.ini"), "--save-settings", dir.file("cli.ini")},
                       os, no_media, no_tools, out, err),
              0)
        << err.str();

    // The window's logic, with a recording view and the matrix question cancelled.
    os.write_file(dir.file("quorbel.ini"), hostile);
    session::create_working_folders(os, {dir.path()}); // as quorbel-cli's folder
    app.start();
    // The window's quorbel.ini is read only after shut_down, so the corrected settings it holds
    // are written during shutdown, which must report success.
    ASSERT_TRUE(app.shut_down());
    // The 64 settings; the window adds what it learnt of the x264 found
    // (quorbel-cli found none here).
    std::string window = test::read(dir.file("quorbel.ini"));
    // aq2 is the last of the 64 persisted keys, and "aq2 = 15\r\n" is 10 characters long. Adding
    // 10 therefore keeps the text up to and including that line and drops what the window appended
    // about its x264.
    window.resize(window.find("aq2 = 15\r\n") + 10);
    EXPECT_EQ(window, test::read(dir.file("cli.ini")));
    // The unknown matrix falls back to flat, kfb's 9999 drops to its bound 900 and value's 700 to
    // 51, so equal files mean both sides corrected the values rather than copying them through.
    EXPECT_NE(window.find("cqm = flat\r\n"), std::string::npos);
    EXPECT_NE(window.find("kfb = 900\r\n"), std::string::npos);
    EXPECT_NE(window.find("value = 51\r\n"), std::string::npos);
}

// Each case puts both front ends in the same state: one x264 in dir, x264input set to direct and
// the same input. The window shows a message box, while quorbel-cli writes to its error stream and
// exits with 2.
TEST_F(FrontEndTest, TheCliRefusesWhatTheWindowRefusesInTheSameWords) {
    // One x264 for both: it opens the inputs itself and reads no .mkv.
    tools.programs.clear();
    tools.programs[dir.path() + "x264.exe"] = "x264 0.164.3095 baee400\n";
    tools.helps[dir.path() + "x264.exe"] =
        "  or YUV4MPEG (*.y4m),\n  or Avisynth if compiled with support (no).\n"
        "  or libav* formats if compiled with lavf support (no) or ffms support (no).\n";
    tools.avisynth = false;
    app.start();
    s.x264input = "direct";
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> sets;
        std::string input;
        std::string window, cli; // what each says, in its style
    };
    const std::string unreadable =
        "is not a file x264.exe (build 3095) can read: it reads only .y4m files and raw .yuv "
        "files named with their size (such as clip_640x480.yuv). An x264.exe built with lavf or "
        "ffms input, as most Windows builds are, opens it";
    const Case cases[] = {
        {"a device",
         {},
         "C:\\clips\\com1.y4m",
         "The job for \"C:\\clips\\com1.y4m\" was not added: its input names the device COM1, "
         "not a file",
         "the job for C:\\clips\\com1.y4m was not added: its input names the device COM1, not a "
         "file"},
        {"an input this x264 cannot read",
         {},
         "C:\\clips\\film.mkv",
         "The job for \"C:\\clips\\film.mkv\" was not added: its input " + unreadable,
         "the job for C:\\clips\\film.mkv was not added: its input " + unreadable},
        {"a command in a field",
         {{"nr", "1 & del *"}},
         "C:\\clips\\a.y4m",
         "The job was not added: \"Noise Reduction\" holds a character that cannot stand in a "
         "batch line",
         "the job was not added: nr holds a character that cannot stand in a batch line"},
        {"a size without a length",
         {{"mode", "6"}, {"sizemode", "1"}},
         "C:\\clips\\b.y4m",
         "The job for \"C:\\clips\\b.y4m\" was not added: its target size needs its length, and it "
         "cannot be measured",
         "the job for C:\\clips\\b.y4m was not added: its target size needs its length, and it "
         "cannot be measured"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The window: "Files input" of the one input.
        settings::Settings before = s;
        for (const auto& [key, value] : c.sets)
            settings::set_field(s, *settings::find_field(key), value);
        dialogs.folder = dir.path();
        dialogs.multi = {c.input};
        const size_t lines = app.queue().lines().size();
        press(ui::Ctl::files_input);
        EXPECT_EQ(app.queue().lines().size(), lines);
        // The fake dialogs record a message as kind|title|text. The window quotes the input, names
        // a field by its label and ends with a full stop and a newline.
        EXPECT_EQ(dialogs.asked.back(), "message|Files input|" + c.window + ".\n");
        s = before;
        // quorbel-cli, in the same folder with the same x264.
        std::vector<std::string> args = {"--program-folder", dir.path(), "--set",
                                         "x264input=direct"};
        for (const auto& [key, value] : c.sets)
            args.insert(args.end(), {"--set", key + "=" + value});
        args.push_back(c.input);
        std::ostringstream out, err;
        // Exit status 2 marks a refusal. The error text starts with the program name, lowercases
        // its first word, leaves the path unquoted and names a field by its key (nr).
        EXPECT_EQ(cli::run(args, os, probe, tools, out, err), 2);
        EXPECT_EQ(err.str(), "quorbel-cli: " + c.cli + "\n");
        EXPECT_EQ(out.str(), "");
    }
}
