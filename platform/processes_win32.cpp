/*
 * Implements Processes on Win32 by keeping, in started_, an open process handle for each script it
 * started with CreateProcessA or took back with watch_again. has_ended, console_title and end_tree
 * answer only for IDs held in that map. has_ended closes and drops a handle once its wait shows
 * the process finished, so later calls treat that ID as unknown. Creation times read through
 * GetProcessTimes tie a process ID to one particular process, which watch_again and descendants
 * use so that a reused ID is not taken for the process meant. native_processes hands every caller
 * the same instance, and with it the same map.
 */
#include "platform/processes.h"

#include <windows.h>

#include <shellapi.h>
#include <tlhelp32.h>

#include <map>
#include <set>
#include <vector>

namespace platform {

namespace {

// Joins the FILETIME's two 32-bit halves into one 64-bit count, the high half shifted up by 32;
// nothing when the times cannot be read.
std::optional<int64_t> creation_of(HANDLE process) {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return std::nullopt;
    return (static_cast<int64_t>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

class Win32Processes final : public Processes {
  public:
    std::optional<uint32_t> start_script(const std::string& script,
                                         const std::string& folder) override {
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESHOWWINDOW;
        si.wShowWindow = SW_SHOWMINNOACTIVE; // the window stays in front, its progress seen
        PROCESS_INFORMATION pi = {};
        // With no application name given, the program is taken from this command line, so the
        // quotes keep a script path with spaces in one piece.
        std::string command = "\"" + script + "\"";
        // FALSE means no handles are inherited; CREATE_NEW_CONSOLE gives the script the console
        // that console_title later attaches to; IDLE_PRIORITY_CLASS holds from creation, before
        // the script runs anything.
        if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE,
                            CREATE_NEW_CONSOLE | IDLE_PRIORITY_CLASS, nullptr, folder.c_str(), &si,
                            &pi))
            return std::nullopt;
        // Only the process handle is needed, for waits and termination, so the thread handle is
        // closed at once.
        CloseHandle(pi.hThread);
        started_[pi.dwProcessId] = pi.hProcess; // kept until it has ended
        return static_cast<uint32_t>(pi.dwProcessId);
    }

    // No process handle is asked for here, so nothing is recorded in started_ and no other method
    // can follow a script opened this way.
    bool shell_open(const std::string& script, const std::string& folder) override {
        SHELLEXECUTEINFOA info = {};
        info.cbSize = sizeof info;
        info.lpVerb = "open";
        info.lpFile = script.c_str();
        info.lpDirectory = folder.c_str();
        info.nShow = SW_SHOWMINNOACTIVE;
        return ShellExecuteExA(&info) != 0;
    }

    bool has_ended(uint32_t pid) override {
        auto it = started_.find(pid);
        // Unknown IDs count as ended, including those already reported ended and dropped below.
        if (it == started_.end()) return true;
        // A zero timeout polls without blocking; WAIT_TIMEOUT means still running, and any other
        // result closes the handle and forgets the ID.
        if (WaitForSingleObject(it->second, 0) == WAIT_TIMEOUT) return false;
        CloseHandle(it->second);
        started_.erase(it);
        return true;
    }

    std::optional<std::string> console_title(uint32_t pid) override {
        if (!started_.count(pid)) return std::nullopt;
        // A window program has no console of its own: it borrows the
        // script's for the moment it reads the title.
        FreeConsole();
        // When attaching fails the program is left with no console at all, and no title is
        // returned.
        if (!AttachConsole(pid)) return std::nullopt;
        char title[1024] = {};
        DWORD n = GetConsoleTitleA(title, sizeof title);
        FreeConsole();
        if (n == 0) return std::nullopt;
        // n is the title's length; it is capped at 1023 so the copy never reads past the buffer.
        return std::string(title, n < sizeof title ? n : sizeof title - 1);
    }

    std::optional<int64_t> created(uint32_t pid) override {
        HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, pid);
        if (!process) return std::nullopt;
        std::optional<int64_t> when = creation_of(process);
        // A process that has exited can still be opened while others hold handles to it; a
        // signaled handle means it no longer runs, so no time is reported.
        if (WaitForSingleObject(process, 0) != WAIT_TIMEOUT) when.reset();
        CloseHandle(process);
        return when;
    }

    bool watch_again(uint32_t pid, int64_t created) override {
        HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, pid);
        if (!process) return false;
        // A different creation time means the ID now belongs to another process, which is refused
        // just like one that has ended.
        if (WaitForSingleObject(process, 0) != WAIT_TIMEOUT || creation_of(process) != created) {
            CloseHandle(process);
            return false;
        }
        // The handle stays open in started_ until has_ended sees the process finish and closes it.
        started_[pid] = process;
        return true;
    }

    bool end_tree(uint32_t pid) override {
        auto it = started_.find(pid);
        // A script that is unknown or has already finished is not ended here and gives false.
        if (it == started_.end() || WaitForSingleObject(it->second, 0) != WAIT_TIMEOUT)
            return false;
        // When the time cannot be read, since is 0 and no descendant is skipped for its age.
        const int64_t since = creation_of(it->second).value_or(0);
        // The script's descendants as they are now; the script is ended
        // first so that it starts nothing more, then they are, and then any
        // that a descendant started meanwhile.
        std::set<DWORD> tree = {pid};
        std::vector<DWORD> found = descendants(tree, since);
        TerminateProcess(it->second, 1);
        // Each round ends what the last scan found, then scans again; tree keeps the IDs already
        // ended, so processes they started in the meantime are still recognised. At most 5 rounds
        // run.
        for (int round = 0; round < 5 && !found.empty(); ++round) {
            for (DWORD child : found) {
                if (HANDLE h = OpenProcess(PROCESS_TERMINATE, FALSE, child)) {
                    TerminateProcess(h, 1);
                    CloseHandle(h);
                }
            }
            found = descendants(tree, since);
        }
        // Waits up to 5 seconds for the script's handle to signal; its entry stays in started_
        // until has_ended drops it, and true is returned whatever the terminations did.
        WaitForSingleObject(it->second, 5000);
        return true;
    }

    bool set_idle_priority(uint32_t pid) override {
        HANDLE process = OpenProcess(PROCESS_SET_INFORMATION, FALSE, pid);
        if (!process) return false;
        bool ok = SetPriorityClass(process, IDLE_PRIORITY_CLASS) != 0;
        CloseHandle(process);
        return ok;
    }

  private:
    // The processes, not yet in `tree`, whose parent is in it and that were
    // created after the tree's root (`since`), so that a process given a
    // dead parent's number is not taken for its child; they join `tree`.
    static std::vector<DWORD> descendants(std::set<DWORD>& tree, int64_t since) {
        std::vector<DWORD> found;
        // Snapshots repeat until one adds nothing, because a grandchild listed ahead of its parent
        // is skipped until the parent has joined tree, and so is found only on the next pass.
        for (bool grew = true; grew;) {
            grew = false;
            HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
            if (snapshot == INVALID_HANDLE_VALUE) break;
            PROCESSENTRY32 entry = {};
            entry.dwSize = sizeof entry;
            for (BOOL more = Process32First(snapshot, &entry); more;
                 more = Process32Next(snapshot, &entry)) {
                if (tree.count(entry.th32ProcessID) || !tree.count(entry.th32ParentProcessID))
                    continue;
                HANDLE h =
                    OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
                // A process that cannot be opened has no known creation time and is kept, not
                // skipped.
                std::optional<int64_t> when = h ? creation_of(h) : std::nullopt;
                if (h) CloseHandle(h);
                if (when && *when < since) continue;
                tree.insert(entry.th32ProcessID);
                found.push_back(entry.th32ProcessID);
                grew = true;
            }
            CloseHandle(snapshot);
        }
        return found;
    }

    // Process ID to an owned process handle: filled by start_script and watch_again, emptied by
    // has_ended.
    std::map<DWORD, HANDLE> started_;
};

} // namespace

// A function-local static, built on the first call, so every caller shares one object and one
// started_ map.
Processes& native_processes() {
    static Win32Processes processes;
    return processes;
}

} // namespace platform
