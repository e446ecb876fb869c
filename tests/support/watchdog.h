// A test that stalls says so itself, well before the test runner's own timeout ends the
// program without a word: which test, what was on the screen and what its thread was doing.
#pragma once

namespace testing_support {

// Watches the tests from a thread of its own. A test that runs longer than
// PICTOREL_TEST_LIMIT seconds (90 unless set), or a run longer than PICTOREL_RUN_LIMIT
// seconds (540 unless set, inside the runner's 600), is reported: the test's name, every
// top-level window with its class and text (a message box's texts included), where the test's
// thread was, and a picture of the screen saved beside the program's working folder; then the
// program ends with a failure. Call once, after GoogleTest is initialised, from the thread
// that runs the tests.
void StartWatchdog();

}  // namespace testing_support
