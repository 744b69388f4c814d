// The page writer's thread and what it tells the window's thread. The lock is held only to
// hand a copy over (a copy of 300 KB) or to read an outcome, never across a write.
#include "page/PageWriter.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "page/PageFile.h"
#include "page/PageImage.h"
#include "state/ProgramState.h"

typedef struct tagPAGE_COPY {
    char szName[MAX_PATH + 16];
    BITMAPFILEHEADER bmf;
    PAGEINFO bmi;
    BYTE Pixels[PAGE_IMAGE_BYTES];
} PAGE_COPY;

typedef struct tagPAGE_WRITTEN {
    std::string strName;
    int bSaved;
    DWORD dwError;
} PAGE_WRITTEN;

static HANDLE hWriterThread = NULL;
static HANDLE hWakeWriter = NULL;   // a copy is waiting, or the writer is to stop
static HANDLE hHurryWriter = NULL;  // someone waits for the writer: the interval is cut short
static HANDLE hWriterIdle = NULL;   // a write has ended
static CRITICAL_SECTION csWriter;
// Under csWriter: the copy waiting and whether there is one, the write under way, the outcomes
// the window has not read yet, and how many writes were made.
static PAGE_COPY* lpWaiting = NULL;
static PAGE_COPY* lpWriting = NULL;
static int bCopyWaiting = 0;
static int bWriting = 0;
static int nHurry = 0;
static int bStopWriter = 0;
static int nWritesMade = 0;
static std::vector<PAGE_WRITTEN> Outcomes;
// The window's thread only: the pages whose failed save has been told.
static std::vector<std::string> WarnedPages;
static int bTelling = 0;

static void ResetPageWriterState(void) {
    StopPageWriter();
    nWritesMade = 0;
    Outcomes.clear();
    WarnedPages.clear();
    bTelling = 0;
}
static const int bPageWriterResetKept = KeepStateReset(ResetPageWriterState);

static DWORD WINAPI PageWriterThread(LPVOID) {
    for (;;) {
        EnterCriticalSection(&csWriter);
        while (!bCopyWaiting && !bStopWriter) {
            LeaveCriticalSection(&csWriter);
            WaitForSingleObject(hWakeWriter, INFINITE);
            EnterCriticalSection(&csWriter);
        }
        if (!bCopyWaiting) {
            LeaveCriticalSection(&csWriter);
            return 0;
        }
        PAGE_COPY* lpCopy = lpWaiting;
        lpWaiting = lpWriting;
        lpWriting = lpCopy;
        bCopyWaiting = 0;
        bWriting = 1;
        LeaveCriticalSection(&csWriter);

        DWORD dwStart = timeGetTime();
        int bSaved = WritePageFile(lpCopy->szName, &lpCopy->bmf, &lpCopy->bmi, lpCopy->Pixels);
        DWORD dwError = bSaved ? ERROR_SUCCESS : GetLastError();
        DWORD dwTook = timeGetTime() - dwStart;

        EnterCriticalSection(&csWriter);
        bWriting = 0;
        nWritesMade++;
        // Only the last outcome of a page matters to the window.
        for (size_t i = 0; i < Outcomes.size(); i++)
            if (lstrcmpiA(Outcomes[i].strName.c_str(), lpCopy->szName) == 0) {
                Outcomes.erase(Outcomes.begin() + (long)i);
                break;
            }
        Outcomes.push_back(PAGE_WRITTEN{lpCopy->szName, bSaved, dwError});
        int bHurried = nHurry > 0 || bStopWriter;
        LeaveCriticalSection(&csWriter);
        SetEvent(hWriterIdle);
        // Changes that come meanwhile wait for the rest of the second, together.
        if (!bHurried && dwTook * 2 < PAGE_WRITE_INTERVAL)
            WaitForSingleObject(hHurryWriter, PAGE_WRITE_INTERVAL - dwTook * 2);
    }
}

static int StartPageWriter(void) {
    if (hWriterThread) return 1;
    lpWaiting = (PAGE_COPY*)std::malloc(sizeof(PAGE_COPY));
    lpWriting = (PAGE_COPY*)std::malloc(sizeof(PAGE_COPY));
    hWakeWriter = CreateEventA(NULL, FALSE, FALSE, NULL);
    hHurryWriter = CreateEventA(NULL, FALSE, FALSE, NULL);
    hWriterIdle = CreateEventA(NULL, FALSE, FALSE, NULL);
    InitializeCriticalSection(&csWriter);
    bCopyWaiting = bWriting = nHurry = bStopWriter = 0;
    if (lpWaiting && lpWriting && hWakeWriter && hHurryWriter && hWriterIdle)
        hWriterThread = CreateThread(NULL, 0, PageWriterThread, NULL, 0, NULL);
    if (hWriterThread) return 1;
    // Without a writer the page still reaches the disk whenever it is left.
    DeleteCriticalSection(&csWriter);
    for (HANDLE* lph : {&hWakeWriter, &hHurryWriter, &hWriterIdle}) {
        if (*lph) CloseHandle(*lph);
        *lph = NULL;
    }
    std::free(lpWaiting);
    std::free(lpWriting);
    lpWaiting = lpWriting = NULL;
    return 0;
}

void QueuePageWrite(LPCSTR lpszName) {
    if (!lpDib || !IsDrawablePage(&bmiPage.bmiHeader) || std::strlen(lpszName) >= sizeof lpWaiting->szName) return;
    if (!StartPageWriter()) return;
    DWORD dwPixels = (DWORD)(bmiPage.bmiHeader.biWidth * bmiPage.bmiHeader.biHeight);
    EnterCriticalSection(&csWriter);
    std::strcpy(lpWaiting->szName, lpszName);
    lpWaiting->bmf = bmfPage;
    lpWaiting->bmi = bmiPage;
    std::memcpy(lpWaiting->Pixels, lpDib, dwPixels);
    bCopyWaiting = 1;
    LeaveCriticalSection(&csWriter);
    SetEvent(hWakeWriter);
}

void FinishPageWrites(LPCSTR lpszName) {
    if (!hWriterThread) return;
    EnterCriticalSection(&csWriter);
    if (bCopyWaiting && lpszName && lstrcmpiA(lpWaiting->szName, lpszName) == 0) bCopyWaiting = 0;
    nHurry++;
    LeaveCriticalSection(&csWriter);
    SetEvent(hHurryWriter);
    SetEvent(hWakeWriter);
    for (;;) {
        EnterCriticalSection(&csWriter);
        int bBusyWriting = bWriting || bCopyWaiting;
        if (!bBusyWriting) nHurry--;
        LeaveCriticalSection(&csWriter);
        if (!bBusyWriting) return;
        WaitForSingleObject(hWriterIdle, INFINITE);
    }
}

void StopPageWriter(void) {
    if (!hWriterThread) return;
    EnterCriticalSection(&csWriter);
    bStopWriter = 1;
    LeaveCriticalSection(&csWriter);
    SetEvent(hHurryWriter);
    SetEvent(hWakeWriter);
    WaitForSingleObject(hWriterThread, INFINITE);
    CloseHandle(hWriterThread);
    hWriterThread = NULL;
    for (HANDLE* lph : {&hWakeWriter, &hHurryWriter, &hWriterIdle}) {
        CloseHandle(*lph);
        *lph = NULL;
    }
    DeleteCriticalSection(&csWriter);
    std::free(lpWaiting);
    std::free(lpWriting);
    lpWaiting = lpWriting = NULL;
    bCopyWaiting = bWriting = nHurry = bStopWriter = 0;
}

int PageWritesMade(void) {
    if (!hWriterThread) return nWritesMade;
    EnterCriticalSection(&csWriter);
    int n = nWritesMade;
    LeaveCriticalSection(&csWriter);
    return n;
}

static int IsWarned(LPCSTR lpszName) {
    for (const std::string& strName : WarnedPages)
        if (lstrcmpiA(strName.c_str(), lpszName) == 0) return 1;
    return 0;
}

void NotePageWarned(LPCSTR lpszName) {
    if (!IsWarned(lpszName)) WarnedPages.push_back(lpszName);
}

void NotePageWritten(LPCSTR lpszName, int bSaved) {
    if (!bSaved) return;
    for (size_t i = 0; i < WarnedPages.size(); i++)
        if (lstrcmpiA(WarnedPages[i].c_str(), lpszName) == 0) {
            WarnedPages.erase(WarnedPages.begin() + (long)i);
            return;
        }
}

void TellPageWriteFailures(void) {
    // A box is modal: the timer that calls this keeps ticking under it.
    if (bTelling) return;
    std::vector<PAGE_WRITTEN> Read;
    if (hWriterThread) {
        EnterCriticalSection(&csWriter);
        Read.swap(Outcomes);
        LeaveCriticalSection(&csWriter);
    } else {
        Read.swap(Outcomes);
    }
    bTelling = 1;
    for (const PAGE_WRITTEN& Written : Read) {
        NotePageWritten(Written.strName.c_str(), Written.bSaved);
        // A folder the program only reads in was told when it started.
        if (Written.bSaved || Written.dwError == ERROR_FILE_READ_ONLY || IsWarned(Written.strName.c_str())) continue;
        TellPageNotSaved(Written.strName.c_str(), Written.dwError);
    }
    bTelling = 0;
}
