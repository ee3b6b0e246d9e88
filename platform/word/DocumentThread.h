#pragma once
// The program's one queue of document work: conversions of documents to PDF and their hand-over to
// the printer run there, one after another in the order given, on one thread that lives until the
// application object goes. One thread, because the office suite's processes it starts are bound to
// the thread that starts them (the kernel ends them when that thread ends), and because one suite
// converts one document at a time.
//
// A job must not throw and must touch no window: the window's thread waits for it (through
// platform::ui::waitInBackground when the user waits for it, so that the windows keep drawing).
#include <functional>

namespace platform::word {

// Runs `job` after the jobs queued before it and returns once it is done (an exception it throws is
// raised again here, on the caller's thread). Called on the document thread itself (a job that runs
// another), it runs `job` at once. A queued job that throws all the same has its exception raised on the
// application's thread, where the program's edge tells it.
void runOnDocumentThread(const std::function<void()>& job);
// Queues `job` and returns at once.
void postToDocumentThread(std::function<void()> job);
bool onDocumentThread();
// What the thread does last, once the queue is done, when the program ends (the office suite ended).
void atDocumentThreadEnd(std::function<void()> last);
// Ends the thread: the queued jobs run, then the last work, then it stops. Done by itself when the
// application object goes; a later job starts a new thread.
void endDocumentThread();

}  // namespace platform::word
