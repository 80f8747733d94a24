// Text file streams on Windows, through the wide API so that every UTF-8
// path works. A save goes to a temporary file of its own in the same
// folder, which reaches the disk (FlushFileBuffers) before it replaces the
// old file in one step (MoveFileExW), so an interrupted save never leaves a
// damaged file behind. A read-only file, or one this process may not
// write, is left as it is.
#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/platform.h"
#include "platform/windows/windows_text.h"

namespace {

// Longest line kept when reading, far beyond any real table; the rest of a
// longer line is skipped so a damaged file cannot exhaust memory.
constexpr size_t LINE_LIMIT = size_t{1} << 20;
constexpr DWORD READ_CHUNK = 4096;
// Names tried for the temporary file before the save gives up.
constexpr int TEMPORARY_TRIES = 100;

constexpr DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A new temporary file beside the target, opened for writing; each save
// has its own, so saves at the same moment leave one whole file.
HANDLE CreateTemporary(const std::wstring& target, std::wstring& path) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < TEMPORARY_TRIES; ++attempt) {
        path = target + L".saving-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
               std::to_wstring(::GetTickCount()) + L"-" + std::to_wstring(counter++);
        HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) {
            return file;
        }
    }
    return INVALID_HANDLE_VALUE;
}

// Whether this process may open the existing file for writing, asked by
// opening it without changing it: access lists and read-only disks answer
// as they would for the save itself.
bool OpensForWriting(const std::wstring& path) {
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, SHARE_ALL, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    ::CloseHandle(file);
    return true;
}

}  // namespace

struct Stream {
    HANDLE file = INVALID_HANDLE_VALUE;
    bool writing = false;
    // Reading: a chunk of the file and the place in it.
    std::string buffer;
    size_t next = 0;
    bool ended = false;
    // Writing: the whole text, written at close (the files are small), and
    // the file it replaces.
    std::wstring target;
    std::wstring temporary;
};

Stream* ReadFile(const std::string& path) {
    std::wstring wide = windows::Wide(path);
    if (wide.empty()) {
        return nullptr;
    }
    // A folder does not open without FILE_FLAG_BACKUP_SEMANTICS; a device
    // or a pipe is not a disk file and is not read.
    HANDLE file = ::CreateFileW(wide.c_str(), GENERIC_READ, SHARE_ALL, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    if (::GetFileType(file) != FILE_TYPE_DISK) {
        ::CloseHandle(file);
        return nullptr;
    }
    Stream* stream = new Stream;
    stream->file = file;
    return stream;
}

bool PathExists(const std::string& path) {
    std::wstring wide = windows::Wide(path);
    return !wide.empty() && ::GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES;
}

Stream* WriteFile(const std::string& path) {
    std::wstring target = windows::Wide(path);
    if (target.empty()) {
        return nullptr;
    }
    DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        DWORD error = ::GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) {
            return nullptr;  // a missing folder, or no right to look
        }
    } else if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY |
                              FILE_ATTRIBUTE_DEVICE)) != 0 ||
               !OpensForWriting(target)) {
        return nullptr;
    }
    std::wstring temporary;
    HANDLE file = CreateTemporary(target, temporary);
    if (file == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    Stream* stream = new Stream;
    stream->file = file;
    stream->writing = true;
    stream->target = target;
    stream->temporary = temporary;
    return stream;
}

std::string ReadLine(Stream* stream) {
    std::string line;
    if (stream == nullptr || stream->writing) {
        return line;
    }
    for (;;) {
        if (stream->next == stream->buffer.size()) {
            if (stream->ended) {
                break;
            }
            stream->buffer.resize(READ_CHUNK);
            DWORD got = 0;
            if (!::ReadFile(stream->file, stream->buffer.data(), READ_CHUNK, &got, nullptr) ||
                got == 0) {
                stream->ended = true;
                got = 0;
            }
            stream->buffer.resize(got);
            stream->next = 0;
            continue;
        }
        char c = stream->buffer[stream->next++];
        if (c == '\n' || c == '\0') {
            break;
        }
        if (c != '\r' && line.size() < LINE_LIMIT) {
            line += c;
        }
    }
    return line;
}

void WriteLine(Stream* stream, const std::string& text) {
    if (stream == nullptr || !stream->writing) {
        return;
    }
    stream->buffer += text;
    stream->buffer += "\r\n";
}

void CloseFile(Stream* stream) {
    if (stream == nullptr) {
        return;
    }
    if (!stream->writing) {
        ::CloseHandle(stream->file);
        delete stream;
        return;
    }
    bool ok = true;
    for (size_t written = 0; ok && written < stream->buffer.size();) {
        DWORD chunk = 0;
        DWORD wanted =
            static_cast<DWORD>(std::min<size_t>(stream->buffer.size() - written, 1 << 20));
        ok = ::WriteFile(stream->file, stream->buffer.data() + written, wanted, &chunk, nullptr) &&
             chunk > 0;
        written += chunk;
    }
    ok = ok && ::FlushFileBuffers(stream->file);
    ok = ::CloseHandle(stream->file) && ok;
    ok = ok && ::MoveFileExW(stream->temporary.c_str(), stream->target.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok) {
        ::DeleteFileW(stream->temporary.c_str());
    }
    delete stream;
}
