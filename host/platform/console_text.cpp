// Part of the stand-in host's platform/: every call to the operating system, one file a concern.
#include "platform/console_text.h"

#ifdef _WIN32

#include <iostream>
#include <streambuf>

#include <windows.h>

#include "platform/windows_text.h"

namespace {

// How many of the first size bytes make whole UTF-8 characters: a character
// cut at the buffer's end waits for its other bytes.
size_t wholeCharacters(const char *text, size_t size) {
    size_t start = size;
    while (start > 0 && size - start < 3 && (static_cast<unsigned char>(text[start - 1]) & 0xc0) == 0x80) --start;
    if (start == 0) return size;
    unsigned char lead = static_cast<unsigned char>(text[start - 1]);
    size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
    return size - (start - 1) < length ? start - 1 : size;
}

class ConsoleBuffer : public std::streambuf {
public:
    explicit ConsoleBuffer(HANDLE console) : console_(console) { setp(buffer_, buffer_ + sizeof buffer_); }

protected:
    int_type overflow(int_type c) override {
        writeOut();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override {
        writeOut();
        return 0;
    }

private:
    void writeOut() {
        size_t pending = static_cast<size_t>(pptr() - pbase());
        size_t whole = wholeCharacters(buffer_, pending);
        std::wstring wide = wideText(std::string(buffer_, whole));
        DWORD written = 0;
        WriteConsoleW(console_, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        std::string cut(buffer_ + whole, pending - whole);
        setp(buffer_, buffer_ + sizeof buffer_);
        for (char c : cut) sputc(c);
    }
    HANDLE console_;
    char buffer_[4096];
};

// Puts the stream on the console while it lives, and back on its own
// buffer before the runtime's last flush at exit.
class ConsoleStream {
public:
    ConsoleStream(std::ostream &stream, HANDLE console)
        : stream_(stream), buffer_(console), original_(stream.rdbuf(&buffer_)) {}
    ~ConsoleStream() {
        stream_.flush();
        stream_.rdbuf(original_);
    }

private:
    std::ostream &stream_;
    ConsoleBuffer buffer_;
    std::streambuf *original_;
};

bool isConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

}  // namespace

void printUtf8OnConsoles() {
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE), errors = GetStdHandle(STD_ERROR_HANDLE);
    if (isConsole(output)) {
        std::cout.flush();
        static ConsoleStream onConsole(std::cout, output);
    }
    if (isConsole(errors)) {
        std::cerr.flush();
        static ConsoleStream onConsole(std::cerr, errors);
    }
}

#else

void printUtf8OnConsoles() {}

#endif
