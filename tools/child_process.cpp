/*
 * Runs a program as a child process with its standard output and error sent to two temporary
 * files, waits for it to end, then reads both files into the result. The Windows and POSIX
 * branches start and wait differently but fill the same ChildResult. The files belong to an object
 * that lives until run_child returns, so they are read before its destructor removes them. When
 * the child cannot be started, run_child returns early with `failure` set and the status still -1.
 */
#include "child_process.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <random>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace runner {
namespace {

std::string read_whole(const std::filesystem::path& path) {
    // Binary, so that Windows does not turn CRLF into LF. A file that cannot be opened reads as an
    // empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Two files per child for what it prints: pipes would need a reader per
// stream to keep a chatty child from blocking.
struct CaptureFiles {
    std::filesystem::path out;
    std::filesystem::path err;
    CaptureFiles() {
        static std::mutex lock;
        static std::mt19937_64 names{std::random_device{}()};
        std::string stem;
        {
            // The generator is shared by all threads and is not thread-safe, so one thread at a
            // time may draw a name.
            std::lock_guard<std::mutex> hold(lock);
            stem = "zelvane-case-" + std::to_string(names());
        }
        const auto dir = std::filesystem::temp_directory_path();
        out = dir / (stem + ".out");
        err = dir / (stem + ".err");
    }
    ~CaptureFiles() {
        std::error_code ignored;
        std::filesystem::remove(out, ignored);
        std::filesystem::remove(err, ignored);
    }
    CaptureFiles(const CaptureFiles&) = delete;
    CaptureFiles& operator=(const CaptureFiles&) = delete;
};

#ifdef _WIN32
std::wstring widen(const std::string& text) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

// The rules CommandLineToArgvW reads back: backslashes are literal except
// before a quote, where they are doubled.
void append_quoted(std::wstring& line, const std::wstring& arg) {
    line += L'"';
    // The run of backslashes read but not yet written: how many to write depends on what follows
    // them.
    size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"') {
            // Double the run, then one more to escape the quote itself: a\"b comes out as a\\\"b.
            line.append(backslashes * 2 + 1, L'\\');
        } else {
            line.append(backslashes, L'\\');
        }
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

HANDLE inheritable_file(const std::filesystem::path& path) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}
#endif

}  // namespace

std::filesystem::path own_program() {
#ifdef _WIN32
    std::wstring buffer(32768, L'\0');
    const DWORD size = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    // The size leaves out the terminator; on failure it is 0 and the path comes out empty.
    buffer.resize(size);
    return std::filesystem::path(buffer);
#else
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec);
#endif
}

ChildResult run_child(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const std::filesystem::path& folder) {
    ChildResult result;
    CaptureFiles capture;
#ifdef _WIN32
    std::wstring line;
    append_quoted(line, program.wstring());
    for (const std::string& arg : args) {
        line += L' ';
        append_quoted(line, widen(arg));
    }
    HANDLE out = inheritable_file(capture.out);
    HANDLE err = inheritable_file(capture.err);
    if (out == INVALID_HANDLE_VALUE || err == INVALID_HANDLE_VALUE) {
        result.failure = "cannot make a file for what it prints";
        if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
        if (err != INVALID_HANDLE_VALUE) CloseHandle(err);
        return result;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, hence the mutable buffer; handle inheritance
    // is on so that the child gets the two files.
    const BOOL started = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        folder.empty() ? nullptr : folder.c_str(), &startup, &process);
    // Closed whether or not the child started: a handle still open here would keep CaptureFiles
    // from removing its file.
    CloseHandle(out);
    CloseHandle(err);
    if (!started) {
        const std::u8string name = program.u8string();
        result.failure = "cannot start " + std::string(name.begin(), name.end());
        return result;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // A crash ends a Windows process with its exception code.
    result.status = code < 256 ? static_cast<int>(code) : -1;
#else
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child carries out these actions in the order added: the files are opened before the
    // change of folder, so a relative path to them still starts from the parent's folder.
    posix_spawn_file_actions_addopen(&actions, 1, capture.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, capture.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (!folder.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    }
    const std::string program_text = program.string();
    std::vector<char*> argv;
    // argv only points into program_text and args, so both must stay unchanged until posix_spawn
    // returns.
    argv.push_back(const_cast<char*>(program_text.c_str()));
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns the error number itself rather than setting errno, and does not search
    // PATH.
    const int spawned = posix_spawn(&pid, program_text.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        result.failure = "cannot start " + program_text + ": " + std::strerror(spawned);
        return result;
    }
    int wait_status = 0;
    // A signal can interrupt the wait before the child ends; then wait again.
    while (waitpid(pid, &wait_status, 0) < 0 && errno == EINTR) {
    }
    result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
#endif
    result.out = read_whole(capture.out);
    result.err = read_whole(capture.err);
    return result;
}

}  // namespace runner
