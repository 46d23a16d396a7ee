#include "platform/errors.h"
#include "platform/window/error_box.h"

namespace drumo {

namespace {

constexpr char kUnknownError[] = "An unknown error occurred";

}  // namespace

std::string ExceptionMessage(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Exception& caught) {
        return caught.Message();
    } catch (const std::exception& caught) {
        return caught.what();
    } catch (...) {
        return kUnknownError;
    }
}

void ShowCurrentException() noexcept
{
    try {
        ShowException(ExceptionMessage(std::current_exception()));
    } catch (...) {
        // Not even the box could be shown (out of memory): the program goes on.
    }
}

void Dispatch(const std::function<void()>& handler) noexcept
{
    try {
        handler();
    } catch (...) {
        ShowCurrentException();
    }
}

}  // namespace drumo
