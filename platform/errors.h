// Error classes of the run-time layer and the texts they carry.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace drumo {

// Base of every error the run-time layer raises.
class Exception : public std::exception {
public:
    explicit Exception(std::string message);
    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// A failed file step: the code (a Windows-style error number) and its text.
// Beside them, for the explanation under the message (they change neither):
// the system's own error number where the code was mapped from one (POSIX:
// the errno; 0 when there was none, and always on Windows, whose code is
// the system's), and the length the file was to have (0 when not known).
class EInOutError : public Exception {
public:
    explicit EInOutError(int code, int systemError = 0, std::uint64_t length = 0);
    int ErrorCode() const noexcept { return code_; }
    int SystemError() const noexcept { return systemError_; }
    std::uint64_t Length() const noexcept { return length_; }

private:
    int code_;
    int systemError_;
    std::uint64_t length_;
};

// Codes that have a text of their own; every other code reads "I/O error N".
inline constexpr int ioFileNotFound = 2;
inline constexpr int ioInvalidFilename = 3;
inline constexpr int ioTooManyOpenFiles = 4;
inline constexpr int ioAccessDenied = 5;
inline constexpr int ioReadBeyondEnd = 100;
inline constexpr int ioDiskFull = 101;
inline constexpr int ioInvalidNumericInput = 106;
// Codes the file layer produces itself.
inline constexpr int ioCloseRefused = 1;
inline constexpr int ioNoMoreFiles = 18;
// Windows codes that the explanations tell apart.
inline constexpr int ioPathNotFound = 3;
inline constexpr int ioWriteProtect = 19;
inline constexpr int ioSharingViolation = 32;
inline constexpr int ioNetworkGone = 55;
inline constexpr int ioDiskFullWindows = 112;
inline constexpr int ioDeviceFailed = 1117;
inline constexpr int ioNameLoop = 1921;

// The message that belongs to an input/output error code.
std::string InOutErrorMessage(int code);

// The text an error box shows for a message: a "." is appended when the
// message is not empty and its last byte sorts after ".".
std::string MessageForDisplay(std::string_view message);

// The system's own reason for a failed step, in the user's language
// (UTF-8): POSIX strerror of `systemError`, Windows FormatMessage of
// `code`; empty when the system has none to give. The backend's.
std::string SystemReason(int code, int systemError);

}  // namespace drumo
