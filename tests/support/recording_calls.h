// Between the fault guards (fault_calls.cpp) and the platform's recording
// calls (posix/ or win32/recording_calls.cpp).
#pragma once

#include "tests/support/fault_calls.h"

namespace drumo::test::detail {

// The plans and logs of the guards in place.
extern FaultPlan gPlan;
extern CallLog gLog;
extern SearchFaultPlan gSearchPlan;
extern SearchLog gSearchLog;

// The platform's recording calls, which follow the plans and fill the logs.
const FileCalls& RecordingFileCalls();
const SearchCalls& RecordingSearchCalls();

// Whether the write request of that number (from 1) fails under the plan.
bool WriteFails(long number);
// Whether the move of that number (from 1) is refused under the plan.
bool MoveFails(int number);
// Adds an event to the log, a run of writes as one.
void Note(const char* event);
// Whether the entry request of that number (from 1) fails under the plan.
bool ReadFails(long number);

}  // namespace drumo::test::detail
