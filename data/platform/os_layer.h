#pragma once
// The few things only the operating system can tell or do: where this program's executable
// lives, the process environment, files by their full names, pushing a written file down to
// the disk, and the console: joining the one the program was started from, and its requests
// to end. Everything above this layer is portable.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace zephon::game {

// The folder holding the running executable; empty when the system cannot tell.
std::filesystem::path executable_dir();

// The value of an environment variable (UTF-8 on Windows), empty when it is not set.
std::optional<std::string> environment_value(const char* name);

// Opens a file as std::fopen does with `mode` ("rb", "ab", ...), by its full name on every
// system (Windows takes the wide name); null on failure.
std::FILE* open_file(const std::filesystem::path& path, const char* mode);

// Opens an existing file for binary reading; null on failure. On Windows a file another
// program has open may refuse readers for a moment (a virus scanner or the search indexer
// looking at it after a change, another copy of this program replacing it): the open is
// tried again for about a second before it fails.
std::FILE* open_for_reading(const std::filesystem::path& path);

// The local calendar time of `when`; false when the system cannot tell.
bool local_time(std::time_t when, std::tm& out);

// Creates a new file for binary writing; null on failure (errno tells why). Fails with
// EEXIST when anything, even a dangling link, already has the name, so the file is
// always this caller's own.
std::FILE* create_for_writing(const std::filesystem::path& path);

// Flushes the stream and asks the system to put its data on the disk, so a file renamed
// into place afterwards is complete even after a power cut. False on failure.
bool flush_to_disk(std::FILE* file);

// Puts the file `from` in the place of `to` in one step, replacing a file already there
// whole: a reader sees the old file or the new one, never a mix. False with `error` set.
// Windows refuses to replace a file another program has open: the move is tried again
// for about a second, as the open of open_for_reading is.
bool move_into_place(const std::filesystem::path& from, const std::filesystem::path& to,
                     std::error_code& error);

// How many times the two calls above have waited for another program to let go of a file
// since the program started; always 0 where no system makes them wait. A test holding a
// file lets go once this rises, knowing the call has met its hold.
unsigned long file_waits();

// The folder where the system keeps this user's settings of programs: %LOCALAPPDATA% on
// Windows, $XDG_CONFIG_HOME (when an absolute path) or else ~/.config elsewhere; empty when
// the environment names none.
std::filesystem::path user_settings_dir();

// Makes the console's requests to end the program arrive as the signals a POSIX terminal
// sends: Ctrl+C and Ctrl+Break as SIGINT, closing the console window as SIGTERM. The one
// handler of those signals (the front end's, which turns them into a quit) then ends the
// program cleanly on every system. Nothing to do where the signals come by themselves.
void route_console_events_to_signals();

// The game is a windowed program on Windows, which gets no console of its own. Started from
// one (cmd.exe, PowerShell), it joins that console and sends there each of standard output
// and error that the caller did not send elsewhere (a file, a pipe, a device such as NUL),
// so that its usage and errors show where they were asked for. Started from the desktop it
// finds no console to join and changes nothing. Nothing to do where a program keeps the
// terminal it was started from.
void attach_to_parent_console();

// Hands the pages the C library's allocator holds free back to the system, after a large
// release (glibc keeps freed blocks of a megabyte in its heap, and the process's resident
// memory would not show the release). Nothing where the library has no such call.
void return_free_memory();

#ifdef _WIN32
// What the route does with one console event (CTRL_C_EVENT, ...): raises the signal it
// stands for and returns true, or returns false for an event it leaves to Windows. Returns
// at once even for a closing console; the routed handler then holds Windows back.
bool raise_signal_for_console_event(unsigned long event);
#endif

}  // namespace zephon::game
