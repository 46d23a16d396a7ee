// Error classes of the run-time layer and the texts they carry.
#pragma once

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
class EInOutError : public Exception {
public:
    explicit EInOutError(int code);
    int ErrorCode() const noexcept { return code_; }

private:
    int code_;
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

// The message that belongs to an input/output error code.
std::string InOutErrorMessage(int code);

// The text an error box shows for a message: a "." is appended when the
// message is not empty and its last byte sorts after ".".
std::string MessageForDisplay(std::string_view message);

}  // namespace drumo
