/*
 * Makes page images on worker threads and holds one job for each page in the kept range. keep()
 * drops jobs outside the range and starts the missing ones; page() then waits for a job's image,
 * or makes the page on the calling thread when none is kept. Workers touch only their job, the
 * loader and the scale, so the job table itself has no lock.
 */
#include "helpview/pagecache.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace quelvara {

struct PageCache::Job {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    QImage image;

    QImage wait() {
        std::unique_lock lock(mutex);
        finished.wait(lock, [this] { return done; });
        return image;
    }
};

PageCache::PageCache(PageLoader load, int scale) : load(std::move(load)), pageScale(scale) {}

PageCache::~PageCache() {
    // Running jobs use this object's loader and scale, so they must end before the members go.
    workers.waitForDone();
}

std::shared_ptr<PageCache::Job> PageCache::start(int page) {
    auto job = std::make_shared<Job>();
    // The job holds itself: a page let go while it is being made is freed when it is done.
    workers.start([this, job, page] {
        QImage image = makePage(page, load, pageScale);
        const std::lock_guard lock(job->mutex);
        // Set under the lock, so a waiter cannot miss the wake-up between testing done and
        // sleeping.
        job->image = std::move(image);
        job->done = true;
        job->finished.notify_all();
    });
    return job;
}

void PageCache::keep(int first, int last, int soonest) {
    std::vector<int> missing;
    for (int page = FirstPage; page <= LastPage; ++page) {
        std::shared_ptr<Job>& job = jobs[page - FirstPage];
        if (page < first || page > last) {
            job.reset();
        } else if (!job) {
            missing.push_back(page);
        }
    }
    // Where workers are few, the page about to be shown is not queued behind its neighbours.
    std::stable_sort(missing.begin(), missing.end(), [soonest](int a, int b) {
        // With pages 2 to 4 missing and soonest 3, the order is 3, 2, 4: ties stay ascending.
        return std::abs(a - soonest) < std::abs(b - soonest);
    });
    for (int page : missing) {
        jobs[page - FirstPage] = start(page);
    }
}

QImage PageCache::page(int page) {
    if (page < FirstPage || page > LastPage) {
        return {};
    }
    const std::shared_ptr<Job> job = jobs[page - FirstPage];
    // An image made here is not stored, so asking again makes it again.
    return job ? job->wait() : makePage(page, load, pageScale);
}

bool PageCache::isKept(int page) const {
    return page >= FirstPage && page <= LastPage && jobs[page - FirstPage] != nullptr;
}

} // namespace quelvara
