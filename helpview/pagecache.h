#pragma once

#include "helpview/helpids.h"
#include "helpview/pageimages.h"

#include <QImage>
#include <QThreadPool>
#include <array>
#include <memory>

namespace quelvara {

// The help pages the view needs, unpacked on workers ahead of it: a page is made when it is
// first kept and let go as soon as it is no longer kept, so only a few pages take memory.
class PageCache {
public:
    // Pages from `load`, by default the embedded set of `scale`; see makePage.
    explicit PageCache(PageLoader load = {}, int scale = 1);
    ~PageCache();
    PageCache(const PageCache&) = delete;
    PageCache& operator=(const PageCache&) = delete;

    int scale() const { return pageScale; }

    // Keeps pages `first` to `last` (cut to the pages that exist) and lets every other go; the
    // kept pages not yet made are started on a worker, without waiting for them, those nearest
    // `soonest` first.
    void keep(int first, int last, int soonest = FirstPage);

    // Page `page` as shown, waiting while a worker still makes it; a page not kept is made
    // on the spot and not kept.
    QImage page(int page);

    // Whether page `page` is kept (made or being made).
    bool isKept(int page) const;

private:
    struct Job;
    std::shared_ptr<Job> start(int page);

    PageLoader load;
    int pageScale;
    std::array<std::shared_ptr<Job>, LastPage> jobs;
    QThreadPool workers; // last: its end waits for the jobs, which use the members above
};

} // namespace quelvara
