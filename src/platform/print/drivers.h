// What the printing backends implement for the print dialog and the printer DCs: CUPS (the
// queues, their paper, handing a finished PDF over) and cairo (writing the pages as a PDF).
// A printer DC draws into a page surface at the printer's resolution; each ended page is
// written into the PDF, and the finished PDF goes to a CUPS queue or into a file.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/print/paper.h"
#include "platform/surface.h"

namespace platform::printing {

struct Queue {
    std::string name;   // the CUPS destination name
    std::string label;  // what the dialog shows: its description, else its name
    bool isDefault = false;
    PaperSize paper;    // from the queue's "media" default; zero when it has none
};

// ---- backend/cups -----------------------------------------------------------------------
// How long the scheduler is waited for, in all, to list its queues and to take a job.
constexpr double kListSeconds = 3;
constexpr double kSubmitSeconds = 15;
// The queues of the CUPS scheduler, the default first; empty when no scheduler answers in
// time. 'giveUp' is asked while an answer is awaited; true abandons the wait.
std::vector<Queue> cupsQueues(const std::function<bool()>& giveUp = {});
// The size a CUPS or PWG media name stands for ("iso_a4_210x297mm", "A4", "Letter").
bool cupsMediaSize(const std::string& media, PaperSize& size);
// Prints a PDF file on a queue as one job titled 'title'. False with 'error' set on failure,
// or when the scheduler does not take it in time or 'giveUp' answers true meanwhile.
bool cupsSubmit(const std::string& queue, const std::string& pdfPath, const std::string& title, std::string& error,
                const std::function<bool()>& giveUp = {});

// ---- backend/cairo ----------------------------------------------------------------------
// A PDF being written, one page at a time. Pages are drawn sharp in every PDF renderer:
// a page made of areas of flat colour becomes filled rectangles, never a smoothed image.
class PdfWriter {
public:
    virtual ~PdfWriter() = default;
    // Writes 'page' (at 'dpi' pixels per inch) as the next page. 'betweenBands' is called
    // before each band of the page is written; when it answers false the page is abandoned
    // and this returns false.
    virtual bool addPage(const Surface& page, int dpi, const std::function<bool()>& betweenBands) = 0;
    // Completes the file. False with 'error' set when it could not be written.
    virtual bool finish(std::string& error) = 0;
};
// A writer whose pages are 'widthPt' x 'heightPt' points; null with 'error' set on failure.
std::unique_ptr<PdfWriter> createPdfWriter(const std::string& path, double widthPt, double heightPt,
                                           const std::string& title, std::string& error);

}  // namespace platform::printing
