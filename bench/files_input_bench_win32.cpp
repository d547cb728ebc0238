// "Files input" with many names through the real window: the folder and
// file dialogs are answered here, everything else (the job blocks, the list
// box) is the window's own. Prints the time for 1,000 and 4,000 names.
#include <windows.h>

#include <cstdio>
#include <string>

#include "frontend/session/session.h"
#include "frontend/ui/window.h"

namespace {

// Answers the window's dialogs without showing any: open_files hands back the prepared names and
// choose_folder the output folder, while the single-file dialogs, the question and the text input
// come back empty or "no".
struct Answers final : ui::Dialogs {
    std::string folder;
    std::vector<std::string> names;
    std::optional<std::string> open_file(const ui::FileQuery&) override { return std::nullopt; }
    std::optional<std::string> save_file(const ui::FileQuery&) override { return std::nullopt; }
    std::vector<std::string> open_files(const ui::FileQuery&) override { return names; }
    std::optional<std::string> choose_folder(const std::string&, const std::string&) override {
        return folder;
    }
    void message(const std::string&, const std::string&) override {}
    bool ask_yes_no(const std::string&, const std::string&) override { return false; }
    std::optional<std::string> input_text(const std::string&, const std::string&,
                                          const std::string&) override {
        return std::nullopt;
    }
};

// Turns two counter readings into milliseconds by the counter's frequency: 3,000,000 ticks at
// 10,000,000 a second give 300.0 ms.
double milliseconds(LARGE_INTEGER a, LARGE_INTEGER b) {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return 1000.0 * static_cast<double>(b.QuadPart - a.QuadPart) / static_cast<double>(f.QuadPart);
}

} // namespace

int main() {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    std::string folder = std::string(temp) + "files_input_bench\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    platform::Os& os = platform::native_os();
    // The window below is given this same folder, so its working folders exist before it starts.
    session::create_working_folders(os, {folder});
    std::printf("%8s %12s %14s\n", "names", "ms", "ms per 1,000");
    // A fresh set of answers and a fresh window for each count, so the 4,000-name run does not
    // start from the queue the 1,000-name run left.
    for (int count : {1000, 4000}) {
        Answers answers;
        answers.folder = folder + "out\\";
        for (int i = 0; i < count; ++i)
            answers.names.push_back("C:\\clips\\clip" + std::to_string(i) + ".avs");
        ui::Window window({os, platform::native_media_probe(), platform::native_processes(),
                           platform::native_tools()},
                          folder, &answers);
        window.create(nullptr);
        // Creating and starting the window happen before t0, so start-up is not in the time.
        window.front_end().start();
        LARGE_INTEGER t0, t1;
        // Only the one changed event on Files input is timed; the last column scales it, so 800 ms
        // for 4,000 names prints 200.0.
        QueryPerformanceCounter(&t0);
        window.front_end().on_event(ui::Ctl::files_input, ui::Event::changed);
        QueryPerformanceCounter(&t1);
        size_t lines = window.front_end().queue().lines().size();
        double ms = milliseconds(t0, t1);
        std::printf("%8d %12.1f %14.1f   (%zu lines)\n", count, ms, ms * 1000 / count, lines);
    }
    return 0;
}
