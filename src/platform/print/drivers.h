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
#include "platform/win32/types.h"

namespace platform::printing {

struct Queue {
    std::string name;   // the CUPS destination name
    std::string label;  // what the dialog shows: its description, else its name
    bool isDefault = false;
    PaperSize paper;    // from the queue's "media" default; zero when it has none
};

// ---- a backend standing in for the person (Backend::printDialogs) ----------------------
// The answer given to the print dialog at once.
struct DialogAnswer {
    bool ok = false;                // false: the dialog is cancelled
    std::string queue;              // a CUPS queue; empty: the "PDF file" choice
    std::string folder;             // "PDF file": the folder it is saved in (empty: the usual one)
    int width = -1, height = -1;    // the page in device pixels; -1: the paper of the queue or locale
    int dpi = 0;                    // 0: the usual resolution
};

// A document ended or abandoned: where it went and whether it got there.
struct DocumentReport {
    std::string title;
    std::string queue;  // empty: a PDF file
    std::string file;   // the PDF file saved, if any
    int pages = 0;
    bool delivered = false;
    std::string error;
};

class DialogStandIn {
public:
    virtual ~DialogStandIn() = default;
    // PrintDlgA was called: true with 'answer' set to answer it at once, false to show the dialog.
    virtual bool answer(DialogAnswer& answer) = 0;
    // The dialog is on screen, its choices made, before its modal loop runs.
    virtual void shown(HWND dialog) = 0;
    // A page ended on a printer DC, as the program drew it; each document ended or abandoned.
    virtual void pagePrinted(const Surface& page) = 0;
    virtual void documentPrinted(const DocumentReport& report) = 0;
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
// A writer whose pages are 'widthPt' x 'heightPt' points, writing through the open descriptor
// 'fd' (the writer owns it from then on, and closes it); null with 'error' set on failure.
std::unique_ptr<PdfWriter> createPdfWriter(int fd, double widthPt, double heightPt, const std::string& title,
                                           std::string& error);

}  // namespace platform::printing
