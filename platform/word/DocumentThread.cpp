#include "platform/word/DocumentThread.h"

#include <QCoreApplication>
#include <QThread>

#include <condition_variable>
#include <deque>
#include <exception>
#include <future>
#include <mutex>
#include <vector>

namespace platform::word {

namespace {

struct Queue {
    std::mutex m;
    std::condition_variable cv;
    std::deque<std::function<void()>> jobs;
    std::vector<std::function<void()>> lasts;
    QThread* thread = nullptr;
    bool ending = false;

    void loop() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(m);
                cv.wait(lock, [&] { return !jobs.empty() || ending; });
                if (jobs.empty()) break;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            try {
                job();
            } catch (...) {
                // A job broke its contract: its exception goes on on the application's thread, where the
                // program's edge tells it (platform/ui/Application.h), and the queue goes on.
                if (QCoreApplication* app = QCoreApplication::instance())
                    QMetaObject::invokeMethod(
                        app, [e = std::current_exception()] { std::rethrow_exception(e); }, Qt::QueuedConnection);
            }
        }
        std::vector<std::function<void()>> end;
        {
            std::lock_guard lock(m);
            end = lasts;
        }
        for (auto& f : end) f();
    }

    // Under the lock.
    void startThread() {
        if (thread) return;
        thread = QThread::create([this] { loop(); });
        thread->setObjectName(QStringLiteral("documents"));
        thread->start();
        qAddPostRoutine(endDocumentThread);
    }
};

// Never destroyed: a program that ends without its application object leaves the thread to the
// process's end (the suite's processes go with it, bound to it).
Queue& queue() {
    static Queue* q = new Queue;
    return *q;
}

}  // namespace

void postToDocumentThread(std::function<void()> job) {
    Queue& q = queue();
    std::lock_guard lock(q.m);
    q.jobs.push_back(std::move(job));
    q.startThread();
    q.cv.notify_one();
}

void runOnDocumentThread(const std::function<void()>& job) {
    if (onDocumentThread()) {
        job();
        return;
    }
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    postToDocumentThread([&] {
        try {
            job();
            done.set_value();
        } catch (...) {
            done.set_exception(std::current_exception());  // raised again below, on the caller's thread
        }
    });
    finished.get();
}

bool onDocumentThread() {
    Queue& q = queue();
    std::lock_guard lock(q.m);
    return q.thread && QThread::currentThread() == q.thread;
}

void atDocumentThreadEnd(std::function<void()> last) {
    Queue& q = queue();
    std::lock_guard lock(q.m);
    q.lasts.push_back(std::move(last));
}

void endDocumentThread() {
    Queue& q = queue();
    QThread* t = nullptr;
    {
        std::lock_guard lock(q.m);
        if (!q.thread || QThread::currentThread() == q.thread) return;
        t = q.thread;
        q.ending = true;
        q.cv.notify_one();
    }
    t->wait();
    std::lock_guard lock(q.m);
    delete t;
    q.thread = nullptr;
    q.ending = false;
    // Work queued while the thread was ending gets a new one.
    if (!q.jobs.empty()) q.startThread();
}

}  // namespace platform::word
