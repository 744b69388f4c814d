// The document calls on a printer DC. The page surface is what the program draws on; each
// ended page goes into a PDF (written band by band, the job's abort procedure called before
// each band, as a spooler does), and the ended document is handed to CUPS or saved. The
// document's name, which names the PDF file too unless the program gave a file name, is in the
// family's language (UTF-8). A saved PDF takes a new name of its own (never another's), the mode
// of the user's new files, and a passing notice on the screen says in which folder it is.
#include "platform/print/job.h"

#include <stdlib.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>

#include "platform/backend/backend.h"
#include "platform/gdi/objects.h"
#include "platform/kernel/file_place.h"
#include "platform/kernel/language.h"
#include "platform/print/drivers.h"
#include "platform/print/paper.h"
#include "platform/kernel/service_reset.h"
#include "platform/user/passing_notice.h"
#include "platform/user/session_end.h"
#include "platform/user/window.h"

namespace platform::printing {
namespace {

struct Job {
    Destination destination;
    Surface page;
    int dpi = kDefaultDpi;
    ABORTPROC abortProc = nullptr;
    std::unique_ptr<PdfWriter> writer;
    std::string title;
    std::string fileName;  // what a saved file is named after, when not the title (UTF-8)
    std::string tempPath;  // the PDF while it is written
    std::string output;    // DOCINFO's output file, when one was named
    bool pageOpen = false;
    bool writing = false;   // inside EndPage, where the abort procedure may delete the DC
    bool orphaned = false;  // the DC was deleted meanwhile: free the job when EndPage returns
    int pages = 0;
    int docId = 0;
};

std::set<Job*>& liveJobs() {
    static std::set<Job*> jobs;
    return jobs;
}

// A printer DC deleted between tests loses its release callback: free its job here.
ServiceReset resetHook([] {
    for (Job* j : std::set<Job*>(liveJobs())) {
        if (!j->tempPath.empty()) unlink(j->tempPath.c_str());
        delete j;
    }
    liveJobs().clear();
});

int nextDocId = 1;

Job* jobOf(HDC hdc) {
    DeviceContext* dc = dcFromHandle(hdc);
    if (!dc || dc->kind != DeviceContext::Kind::Printer) return nullptr;
    Job* j = static_cast<Job*>(dc->extra);
    return liveJobs().count(j) ? j : nullptr;
}

void discardDocument(Job& j) {
    j.writer.reset();
    if (!j.tempPath.empty()) unlink(j.tempPath.c_str());
    j.tempPath.clear();
    j.pageOpen = false;
}

void record(const Job& j, const std::string& file, bool delivered, const std::string& error) {
    if (DialogStandIn* standIn = hasBackend() ? backend().printDialogs() : nullptr)
        standIn->documentPrinted(DocumentReport{j.title, j.destination.queue, file, j.pages, delivered, error});
}

// Gives the finished PDF its name in the folder: the first of "<name>.pdf", "<name> (2).pdf"...
// that nothing has taken, even a file made there a moment ago. Empty with the error when it
// cannot be placed.
std::string placePdf(const std::string& temp, const std::string& folder, const std::string& name,
                     std::string& error) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string file = pdfFileFor(folder, name);
        if (files::moveNoReplace(temp, file)) return file;
        if (errno != EEXIST) break;
    }
    error = std::strerror(errno);
    return "";
}

// Tells the person at the screen where the PDF went: the folder by the name the print dialog gave
// it, and the file's own name.
void tellWhereSaved(const std::string& file) {
    HWND owner = nullptr;
    for (HWND h : windows::topLevels()) {
        Window* w = windows::find(h);
        if (w && w->visible && !w->destroying && !owner) owner = h;
    }
    if (!owner) return;
    const std::string folder = std::filesystem::path(file).parent_path().string();
    const std::string name = folderName(folder);
    const std::string line =
        name.empty() ? language::translate("platform", "The page is saved as a PDF file in your home folder:")
                     : language::withArgument(language::translate("platform", "The page is saved as a PDF file in %s:"), name);
    notice::pass(owner, line + "\n" + std::filesystem::path(file).filename().string());
}

}  // namespace

HDC createJobDC(const Destination& destination, int width, int height, int dpi) {
    auto job = std::make_unique<Job>();
    job->destination = destination;
    job->dpi = dpi > 0 ? dpi : kDefaultDpi;
    job->page = Surface(width, height, 0xFFFFFF);
    Job* j = job.release();
    liveJobs().insert(j);
    HDC hdc = createPrinterDC(&j->page, j->dpi, j);
    if (DeviceContext* dc = dcFromHandle(hdc)) {
        dc->onRelease = [j](DeviceContext&) {
            if (j->writing) {
                j->orphaned = true;
                return;
            }
            discardDocument(*j);  // a document never ended prints nothing
            liveJobs().erase(j);
            delete j;
        };
    }
    return hdc;
}

}  // namespace platform::printing

using namespace platform;
using namespace platform::printing;

int SetAbortProc(HDC hdc, ABORTPROC proc) {
    Job* j = jobOf(hdc);
    if (!j) return SP_ERROR;
    j->abortProc = proc;
    return 1;
}

BOOL SetPrintFileNameA(HDC hdc, LPCSTR lpszName) {
    Job* j = jobOf(hdc);
    if (!j) return FALSE;
    j->fileName = lpszName ? language::ansiToUtf8(lpszName) : "";
    return TRUE;
}

int StartDocA(HDC hdc, const DOCINFOA* lpdi) {
    Job* j = jobOf(hdc);
    if (!j || !lpdi || j->writer) return SP_ERROR;
    j->title = language::translate("", language::ansiToUtf8(lpdi->lpszDocName ? lpdi->lpszDocName : ""));
    j->output = lpdi->lpszOutput ? lpdi->lpszOutput : "";
    j->pages = 0;
    // The PDF is written beside where it will end up, so that saving it is a rename.
    std::string folder = !j->output.empty() ? std::filesystem::path(j->output).parent_path().string()
                         : j->destination.queue.empty() ? j->destination.folder
                                                        : std::filesystem::temp_directory_path().string();
    if (folder.empty()) folder = ".";
    std::string tmpl = folder + "/.tintwell-print-XXXXXX.pdf";
    // Written through the descriptor that made it: another program cannot swap the file under
    // its name before the PDF goes in.
    int fd = mkostemps(tmpl.data(), 4, O_CLOEXEC);
    if (fd < 0) return SP_OUTOFDISK;
    j->tempPath = tmpl;
    // Points of the page; a page of no size still makes a valid (1 point) PDF page.
    double w = std::max(1.0, j->page.width * 72.0 / j->dpi), h = std::max(1.0, j->page.height * 72.0 / j->dpi);
    std::string error;
    j->writer = createPdfWriter(fd, w, h, j->title, error);
    if (!j->writer) {
        discardDocument(*j);
        return SP_ERROR;
    }
    j->docId = nextDocId++;
    return j->docId;
}

int StartPage(HDC hdc) {
    Job* j = jobOf(hdc);
    if (!j || !j->writer || j->pageOpen) return SP_ERROR;
    std::fill(j->page.pixels.begin(), j->page.pixels.end(), 0xFFFFFF);
    j->pageOpen = true;
    return 1;
}

int EndPage(HDC hdc) {
    Job* j = jobOf(hdc);
    if (!j || !j->writer || !j->pageOpen) return SP_ERROR;
    j->pageOpen = false;
    if (DialogStandIn* standIn = hasBackend() ? backend().printDialogs() : nullptr) standIn->pagePrinted(j->page);
    auto keepGoing = [hdc, j] {
        if (!j->abortProc) return true;
        BOOL go = j->abortProc(hdc, 0);
        return go && !j->orphaned;
    };
    j->writing = true;
    bool written = j->writer->addPage(j->page, j->dpi, keepGoing);
    j->writing = false;
    if (j->orphaned) {
        discardDocument(*j);
        liveJobs().erase(j);
        delete j;
        return SP_APPABORT;
    }
    if (!written) {
        record(*j, "", false, "cancelled by the abort procedure");
        discardDocument(*j);
        return SP_APPABORT;
    }
    ++j->pages;
    return 1;
}

int EndDoc(HDC hdc) {
    Job* j = jobOf(hdc);
    if (!j || !j->writer) return SP_ERROR;
    if (j->pageOpen) EndPage(hdc);
    if (!j->writer) return SP_ERROR;
    std::string error;
    bool ok = j->writer->finish(error);
    j->writer.reset();
    std::string file;
    if (ok && !j->destination.queue.empty() && j->output.empty()) {
        ok = cupsSubmit(j->destination.queue, j->tempPath, j->title, error, session::endRequested);
    } else if (ok) {
        // A temporary is private; the printout is the user's like any file they save.
        ::chmod(j->tempPath.c_str(), files::newFileMode());
        if (!j->output.empty()) {
            // A file the program named itself: it means that very file.
            file = j->output;
            std::error_code ec;
            std::filesystem::rename(j->tempPath, file, ec);
            if (ec) error = ec.message(), file.clear();
        } else {
            file = placePdf(j->tempPath, j->destination.folder, j->fileName.empty() ? j->title : j->fileName, error);
        }
        ok = !file.empty();
        if (ok) j->tempPath.clear();
    }
    if (!j->tempPath.empty()) unlink(j->tempPath.c_str());
    j->tempPath.clear();
    record(*j, file, ok, error);
    if (ok && j->destination.queue.empty() && j->output.empty()) tellWhereSaved(file);
    // At a session's end the wait was given up to save the page: no one is there to be told.
    if (!ok && session::endRequested()) return SP_ERROR;
    if (!ok) {
        // The program has no way to learn why; the person printing must.
        using language::translateAnsi;
        std::string where = j->destination.label.empty() ? translateAnsi("platform", "the printer")
                                                         : "\"" + j->destination.label + "\"";
        std::string text =
            language::withArgument(translateAnsi("platform", "The page could not be printed on %s:"), where);
        text += "\n" + language::utf8ToAnsi(error);
        MessageBoxA(nullptr, text.c_str(), translateAnsi("platform", "Printing").c_str(), MB_OK | MB_ICONEXCLAMATION);
        return SP_ERROR;
    }
    return j->docId;
}

int AbortDoc(HDC hdc) {
    Job* j = jobOf(hdc);
    if (!j) return SP_ERROR;
    if (j->writer) record(*j, "", false, "aborted");
    discardDocument(*j);
    return 1;
}
