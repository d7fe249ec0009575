// Records formatted on a few threads and handed on in the order they were
// read: the streaming commands (instant -, reduce) read and check their rows
// on the caller's thread, in order, so that the first bad row is the one
// named; the reduction and the text of each batch of rows go to the
// workers; and the batches' texts come back, in order, to the caller's
// thread, which alone writes. A few batches are in hand at a time, so that
// the memory stays what a few batches' texts take, whatever the input.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace orvelcli {

// The threads a streaming command formats on: the machine's cores less the
// one that reads and writes, at most four (past that the reading and the
// writing are what limit it), none on a machine of one core.
std::size_t StreamingThreads();

// `Worker` has `void Do(Job& job, std::string& text)`, which appends the
// job's text to `text` (and may note more in the job); each thread has a
// worker of its own, made by `make`. With no threads the jobs are done on
// the caller's thread as they are given, by one worker.
template <typename Job, typename Worker>
class OrderedWork {
public:
    OrderedWork(std::size_t threads, const std::function<Worker()>& make)
        : slots_(threads == 0 ? 1 : 2 * threads + 1) {
        for (std::size_t i = 0; i < (threads == 0 ? 1 : threads); ++i) workers_.push_back(make());
        for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this, i] { Run(workers_[i]); });
    }
    ~OrderedWork() {
        {
            const std::lock_guard<std::mutex> hold(mutex_);
            stop_ = true;
        }
        queued_.notify_all();
        for (std::thread& t : threads_) t.join();
    }
    OrderedWork(const OrderedWork&) = delete;
    OrderedWork& operator=(const OrderedWork&) = delete;

    // Gives a job to be done. The texts of the jobs done before it are
    // handed first, in order, to `take(Job&, std::string&)`, which returns
    // false once the output has failed; then Give does too, and no more
    // should be given. A job's text is empty once taken.
    template <typename Take>
    bool Give(Job job, Take&& take) {
        if (threads_.empty()) {
            Slot& s = slots_.front();
            s.Work = std::move(job);
            workers_.front().Do(s.Work, s.Text);
            return take(s.Work, s.Text);
        }
        std::unique_lock<std::mutex> hold(mutex_);
        for (;;) {
            Slot& head = slots_[head_ % slots_.size()];
            if (head_ < tail_ && head.State == Slot::Done) {
                if (!TakeHead(hold, take)) return false;
                continue;
            }
            if (tail_ - head_ < slots_.size()) break;
            done_.wait(hold);
        }
        Slot& s = slots_[tail_ % slots_.size()];
        s.Work = std::move(job);
        s.State = Slot::Queued;
        ++tail_;
        hold.unlock();
        queued_.notify_one();
        return true;
    }

    // Hands on the texts of every job given, in order; false as Give.
    template <typename Take>
    bool Finish(Take&& take) {
        if (threads_.empty()) return true;
        std::unique_lock<std::mutex> hold(mutex_);
        while (head_ < tail_) {
            if (slots_[head_ % slots_.size()].State != Slot::Done) {
                done_.wait(hold);
                continue;
            }
            if (!TakeHead(hold, take)) return false;
        }
        return true;
    }

private:
    struct Slot {
        enum { Free, Queued, Running, Done } State = Free;
        Job Work;
        std::string Text;
        std::exception_ptr Failed;
    };

    // The head slot is done: its text goes to `take` without the lock, since
    // no worker touches a slot that is done.
    template <typename Take>
    bool TakeHead(std::unique_lock<std::mutex>& hold, Take& take) {
        Slot& s = slots_[head_ % slots_.size()];
        hold.unlock();
        if (s.Failed) std::rethrow_exception(std::exchange(s.Failed, nullptr));
        const bool ok = take(s.Work, s.Text);
        s.Text.clear();
        hold.lock();
        s.State = Slot::Free;
        ++head_;
        return ok;
    }

    void Run(Worker& worker) {
        std::unique_lock<std::mutex> hold(mutex_);
        for (;;) {
            queued_.wait(hold, [this] { return stop_ || next_ < tail_; });
            if (stop_) return;
            Slot& s = slots_[next_++ % slots_.size()];
            s.State = Slot::Running;
            hold.unlock();
            try {
                worker.Do(s.Work, s.Text);
            } catch (...) {
                s.Failed = std::current_exception();
            }
            hold.lock();
            s.State = Slot::Done;
            done_.notify_one();
        }
    }

    std::vector<Slot> slots_;
    std::vector<Worker> workers_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable queued_, done_;
    // Jobs given, taken and started, counted from the first.
    std::size_t tail_ = 0, head_ = 0, next_ = 0;
    bool stop_ = false;
};

}  // namespace orvelcli
