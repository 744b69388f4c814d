// The ring of pages: the six delivered pages, then the family's own pages found in the pages
// folder; the current page and its title strip under the page.
#pragma once
#include "platform/win32.h"

#define PAGE_COUNT 6
// The six pages and the family's own pages after them.
#define MAX_PAGES 256
#define EXTRA_PAGE_FOLDER "pages"
// The child's own copies of a class's pages (the "pages" setting), in the data folder.
#define CLASS_PAGE_FOLDER "class pages"
#define TITLE_WIDTH 140
#define TITLE_HEIGHT 10
#define TITLE_LEFT 330
#define TITLE_TOP 561
// Room for a title made from a file name, with its terminator.
#define TITLE_TEXT_SIZE 64

extern LPCSTR const PageFiles[PAGE_COUNT];
// The six delivered pages' titles are strings IDS_PAGE_TITLE to IDS_PAGE_TITLE + 5 of the
// string table, in the family's language.
#define IDS_PAGE_TITLE 20
extern const int TitleRows[PAGE_COUNT];
extern int iPage;
// Pages in the ring: PAGE_COUNT and the family's pages found when the first page was chosen.
extern int nPages;

int PageDown(HWND hWnd);
int PageUp(HWND hWnd);
void DrawTitle(HDC hdc);
// The search made when the intro screen is left: the family's pages are looked up; the page of
// file lpszFirst is shown when it is in the ring and loads (lpszFirst empty: none asked for),
// else the pages are tried in ring order until one loads. When none does, the program says so
// and shuts down; the result is then 0.
int LoadFirstPageFrom(LPCSTR lpszFirst);

// The file of page i of the ring, relative to the current directory.
LPCSTR PageFileName(int i);
// The title of page i in capitals, as its strip shows it, in the code page.
LPCSTR PageTitleText(int i);
// Looks up the class's pages (the "pages" setting's folder) and then the family's (the pages
// folder): every readable page whose name ends in ".tw4" in any case, in order of their names
// within each folder. Returns how many were found.
int FindExtraPages(void);
// Turns a page file's name into its title: the extension dropped, underscores as spaces, upper
// case, and anything that is not a letter (accented ones too), digit, space or dash left out.
void TitleFromFileName(LPCSTR lpszFileName, LPSTR lpszTitle, int cchTitle);
// The same for a name as the desktop spells it (any letter), as a family's page's strip shows it.
void TitleFromWideName(LPCWSTR lpszFileName, LPWSTR lpszTitle, int cchTitle);
// The title of a family's or class's page i as its strip shows it ("" for the six).
LPCWSTR PageWideTitle(int i);
// The name the file calls open a file found by FindFirstFileW by: its own where the code page
// spells it, else the short name the system gave it. 0 (and "") when neither fits.
int FoundFileName(const WIN32_FIND_DATAW* lpfd, LPSTR lpszName, int cchName);
