#pragma once

// From now on a message that a dialog does not answer in time is a failure
// of the test that sent it (Windows only).
void ReportUnansweredMessagesAsFailures();
