// The printing calls, through the CUPS and PDF drivers of the table handed over at setBackend:
// without them no queue is listed, and a job or a PDF fails with the reason.
#include "platform/print/drivers.h"

#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/print/paper.h"

namespace platform {

namespace printing {
std::vector<Queue> cupsQueues(const std::function<bool()>& giveUp) {
    auto entry = drivers().cupsQueues;
    return entry ? entry(giveUp) : std::vector<Queue>{};
}
bool cupsMediaSize(const std::string& media, PaperSize& size) {
    auto entry = drivers().cupsMediaSize;
    return entry && entry(media, size);
}
bool cupsSubmit(const std::string& queue, const std::string& pdfPath, const std::string& title, std::string& error,
                const std::function<bool()>& giveUp) {
    auto entry = drivers().cupsSubmit;
    if (!entry) {
        error = "the print scheduler is not running";
        return false;
    }
    return entry(queue, pdfPath, title, error, giveUp);
}
std::unique_ptr<PdfWriter> createPdfWriter(int fd, double widthPt, double heightPt,
                                           const std::string& title, std::string& error) {
    auto entry = drivers().createPdfWriter;
    if (!entry) {
        error = "no PDF writer";
        ::close(fd);  // the writer owns the descriptor, and so does its refusal
        return nullptr;
    }
    return entry(fd, widthPt, heightPt, title, error);
}
}  // namespace printing

}  // namespace platform
