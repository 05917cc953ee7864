/*
 * Installs a handler that turns an unanswered message into a non-fatal failure, so the test
 * carries on.
 */
#include "tests/support/unanswered_messages.h"

#include "standin/dialog_input.h"

#include <gtest/gtest.h>

namespace {

void FailTheTest(HWND, UINT message) { ADD_FAILURE() << "message 0x" << std::hex << message << " was not answered"; }

}  // namespace

void ReportUnansweredMessagesAsFailures() { SetUnansweredMessageHandler(FailTheTest); }
