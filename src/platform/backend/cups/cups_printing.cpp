// The CUPS side of printing. The scheduler is the user's own (or, in tests, one started for
// the run); when none answers there are simply no queues, and the print dialog still offers
// saving as a PDF file.
//
// Paper: cupsGetDestMediaDefault answers US Letter for any queue without a "media" option,
// whatever the queue's real paper, so only an explicit "media" default is believed here; the
// caller falls back to the locale's paper otherwise.
#include <cups/cups.h>

#include <algorithm>

#include "platform/print/drivers.h"

namespace platform::printing {

bool cupsMediaSize(const std::string& media, PaperSize& size) {
    if (media.empty()) return false;
    pwg_media_t* m = pwgMediaForPWG(media.c_str());
    if (!m) m = pwgMediaForLegacy(media.c_str());
    if (!m) m = pwgMediaForPPD(media.c_str());
    if (!m || m->width <= 0 || m->length <= 0) return false;
    size = PaperSize{m->width, m->length};
    return true;
}

std::vector<Queue> cupsQueues() {
    cups_dest_t* dests = nullptr;
    int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    std::vector<Queue> queues;
    for (int i = 0; i < count; ++i) {
        const cups_dest_t& d = dests[i];
        if (d.instance) continue;  // instances are option presets of a queue already listed
        Queue q;
        q.name = d.name;
        q.isDefault = d.is_default != 0;
        const char* info = cupsGetOption("printer-info", d.num_options, d.options);
        q.label = info && *info ? info : d.name;
        if (const char* media = cupsGetOption("media", d.num_options, d.options)) cupsMediaSize(media, q.paper);
        queues.push_back(std::move(q));
    }
    cupsFreeDests(count, dests);
    std::stable_partition(queues.begin(), queues.end(), [](const Queue& q) { return q.isDefault; });
    return queues;
}

bool cupsSubmit(const std::string& queue, const std::string& pdfPath, const std::string& title, std::string& error) {
    cups_option_t* options = nullptr;
    int n = cupsAddOption("document-format", CUPS_FORMAT_PDF, 0, &options);
    int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.c_str(), pdfPath.c_str(), title.c_str(), n, options);
    cupsFreeOptions(n, options);
    if (job <= 0) {
        const char* why = cupsLastErrorString();
        error = why && *why ? why : "the print scheduler refused the job";
        return false;
    }
    return true;
}

}  // namespace platform::printing
