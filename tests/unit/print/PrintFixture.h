// The program started on the headless platform with its six pages, on the page screen, and
// a way to print the page into a PDF file in the test's folder on paper of a chosen size.
#pragma once
#include <filesystem>
#include <string>

#include "colouring/ControlPanel.h"
#include "page/PageFile.h"
#include "page/PageImage.h"
#include "page/PageList.h"
#include "shell/MainWnd.h"
#include "shell/Startup.h"
#include "program.h"
#include "support.h"

class PrintTest : public PageScreenTest {
protected:
    // The print dialog answers "PDF file" into the test's folder on a page of w x h device pixels.
    void answerPdf(int w = -1, int h = -1, int dpi = 0) {
        std::string folder = dir.path();
        platform::testing::answerPrintDialogs([=] {
            platform::testing::PrintDialogAnswer a;
            a.ok = true;
            a.folder = folder;
            a.width = w, a.height = h, a.dpi = dpi;
            return a;
        });
    }
    // The Print button, as the child presses it.
    void pressPrint() {
        PostMessageA(hWndMain, WM_COMMAND, IDC_PRINT, 0);
        platform::testing::pumpMessages();
    }
};
