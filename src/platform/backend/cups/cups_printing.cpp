// The CUPS side of printing. The scheduler is the user's own (or, in tests, one started for
// the run); when none answers there are simply no queues, and the print dialog still offers
// saving as a PDF file.
//
// Every conversation with the scheduler runs on a worker thread, on a connection of our own
// with limits, while the caller waits at most a few seconds and asks every few milliseconds
// whether to give up (a session ending): a scheduler that accepts and never answers costs the
// child a few seconds at most and never holds up a session's end.
//
// Paper: cupsGetDestMediaDefault answers US Letter for any queue without a "media" option,
// whatever the queue's real paper, so only an explicit "media" default is believed here; the
// caller falls back to the locale's paper otherwise.
#include <cups/cups.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/backend/cups/cups_printing.h"

#include "platform/print/drivers.h"

namespace platform::printing {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kConnectStepMs = 200;
constexpr double kPollSeconds = 0.1;
constexpr auto kLookStep = std::chrono::milliseconds(20);

// What the worker and the caller share; the worker may outlive the caller's wait.
template <class Result>
struct Errand {
    std::mutex lock;
    std::condition_variable finished;
    bool done = false;
    Result result{};
    std::atomic<bool> abandoned{false};
    Clock::time_point deadline;
};

struct Patience {
    Clock::time_point deadline;
    const std::atomic<bool>* abandoned;
    bool over() const { return abandoned->load() || Clock::now() >= deadline; }
};

// Answers whether CUPS should keep waiting for the scheduler.
int keepWaiting(http_t*, void* data) { return static_cast<Patience*>(data)->over() ? 0 : 1; }

struct HttpClose {
    void operator()(http_t* http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpClose>;

Connection connect(Patience& patience) {
    while (!patience.over()) {
        int cancel = 0;
        http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectStepMs,
                                    &cancel);
        if (http) {
            httpSetTimeout(http, kPollSeconds, keepWaiting, &patience);
            return Connection(http);
        }
        // Refused at once (no scheduler, or none at that address): trying again changes nothing.
        if (errno != ETIMEDOUT && errno != EINPROGRESS && errno != EAGAIN) break;
    }
    return nullptr;
}

// Runs 'work' on a thread of its own and waits for it at most 'seconds', looking at 'giveUp'
// every few milliseconds: libcups retries and reconnects on its own, so only a wait outside it
// can be cut short at once. A worker left behind stops at its own deadline. 'fallback' is the
// answer when the wait is given up.
template <class Result>
Result onWorker(double seconds, const std::function<bool()>& giveUp, Result fallback,
                std::function<Result(Patience&)> work) {
    auto errand = std::make_shared<Errand<Result>>();
    errand->deadline = Clock::now() + std::chrono::milliseconds(int(seconds * 1000));
    // The server is a setting of the calling thread in libcups: the worker asks the same one.
    std::string server = cupsServer();
    const int port = ippPort();
    std::thread([errand, server, port, work = std::move(work)] {
        cupsSetServer(server.c_str());
        ippSetPort(port);
        Patience patience{errand->deadline, &errand->abandoned};
        Result result = work(patience);
        std::lock_guard<std::mutex> hold(errand->lock);
        errand->result = std::move(result);
        errand->done = true;
        errand->finished.notify_all();
    }).detach();
    std::unique_lock<std::mutex> hold(errand->lock);
    while (!errand->finished.wait_for(hold, kLookStep, [&] { return errand->done; })) {
        if (Clock::now() >= errand->deadline || (giveUp && giveUp())) {
            errand->abandoned.store(true);
            return fallback;
        }
    }
    return std::move(errand->result);
}

}  // namespace

namespace cups {

bool mediaSize(const std::string& media, PaperSize& size) {
    if (media.empty()) return false;
    pwg_media_t* m = pwgMediaForPWG(media.c_str());
    if (!m) m = pwgMediaForLegacy(media.c_str());
    if (!m) m = pwgMediaForPPD(media.c_str());
    if (!m || m->width <= 0 || m->length <= 0) return false;
    size = PaperSize{m->width, m->length};
    return true;
}

std::vector<Queue> queues(const std::function<bool()>& giveUp) {
    return onWorker<std::vector<Queue>>(kListSeconds, giveUp, {}, [](Patience& patience) {
        std::vector<Queue> queues;
        Connection http = connect(patience);
        if (!http) return queues;
        cups_dest_t* dests = nullptr;
        int count = cupsGetDests2(http.get(), &dests);
        for (int i = 0; i < count; ++i) {
            const cups_dest_t& d = dests[i];
            if (d.instance) continue;  // instances are option presets of a queue already listed
            Queue q;
            q.name = d.name;
            q.isDefault = d.is_default != 0;
            const char* info = cupsGetOption("printer-info", d.num_options, d.options);
            q.label = info && *info ? info : d.name;
            if (const char* media = cupsGetOption("media", d.num_options, d.options)) mediaSize(media, q.paper);
            queues.push_back(std::move(q));
        }
        cupsFreeDests(count, dests);
        std::stable_partition(queues.begin(), queues.end(), [](const Queue& q) { return q.isDefault; });
        return queues;
    });
}

bool submit(const std::string& queue, const std::string& pdfPath, const std::string& title, std::string& error,
            const std::function<bool()>& giveUp) {
    const std::string noAnswer = "the print scheduler did not answer";
    error = onWorker<std::string>(kSubmitSeconds, giveUp, noAnswer, [=](Patience& patience) -> std::string {
        Connection http = connect(patience);
        if (!http) return patience.over() ? noAnswer : "the print scheduler is not running";
        cups_option_t* options = nullptr;
        int n = cupsAddOption("document-format", CUPS_FORMAT_PDF, 0, &options);
        int job = cupsPrintFile2(http.get(), queue.c_str(), pdfPath.c_str(), title.c_str(), n, options);
        cupsFreeOptions(n, options);
        if (job > 0) return {};
        const char* why = cupsLastErrorString();
        return patience.over() ? noAnswer : why && *why ? why : "the print scheduler refused the job";
    });
    return error.empty();
}

}  // namespace cups
}  // namespace platform::printing
