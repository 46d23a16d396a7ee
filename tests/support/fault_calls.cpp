/*
 * Keeps the fault plans and call logs for file and search calls in globals shared with the
 * recording calls. A guard stores its plan, clears its log and installs the recording calls; its
 * destructor puts the previous calls back but leaves plan and log as they are. Nested guards must
 * therefore end in reverse order.
 */
#include "tests/support/fault_calls.h"

#include "tests/support/recording_calls.h"

#include <string>
#include <utility>

namespace drumo::test {

namespace detail {

FaultPlan gPlan;
CallLog gLog;
SearchFaultPlan gSearchPlan;
SearchLog gSearchLog;

bool WriteFails(long number)
{
    if (gPlan.failingWrite == 0)
        return false;
    // With failingWrite 3, failOnce fails write 3 alone; otherwise write 3 and all later ones
    // fail.
    return gPlan.failOnce ? number == gPlan.failingWrite : number >= gPlan.failingWrite;
}

bool MoveFails(int number)
{
    // Zero moveFailures means that every move fails.
    return gPlan.moveError != 0 && (gPlan.moveFailures == 0 || number <= gPlan.moveFailures);
}

void Note(const char* event)
{
    // Only consecutive "write" events merge into one; other repeated events are all kept.
    if (gLog.events.empty() || gLog.events.back() != event ||
        gLog.events.back() != std::string("write"))
        gLog.events.emplace_back(event);
}

bool ReadFails(long number)
{
    return gSearchPlan.failingRead != 0 && number >= gSearchPlan.failingRead;
}

}  // namespace detail

FaultGuard::FaultGuard(const FaultPlan& plan)
{
    detail::gPlan = plan;
    // Swapped out, not assigned: an assigned string keeps its buffer, and
    // the soak counts the heap.
    CallLog fresh;
    std::swap(detail::gLog, fresh);
    previous_ = SetFileCalls(&detail::RecordingFileCalls());
}

FaultGuard::~FaultGuard()
{
    SetFileCalls(previous_);
}

const CallLog& Calls()
{
    return detail::gLog;
}

SearchFaultGuard::SearchFaultGuard(const SearchFaultPlan& plan)
{
    detail::gSearchPlan = plan;
    detail::gSearchLog = SearchLog{};
    previous_ = SetSearchCalls(&detail::RecordingSearchCalls());
}

SearchFaultGuard::~SearchFaultGuard()
{
    SetSearchCalls(previous_);
}

const SearchLog& SearchCallsMade()
{
    return detail::gSearchLog;
}

}  // namespace drumo::test
