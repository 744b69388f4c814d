// Starting the program itself in a test, as WinMain would but without its music.
#pragma once
#include <initializer_list>
#include <string>

#include "support.h"

// The six page files as they are delivered.
extern const std::initializer_list<const char*> kDeliveredPages;

// Copies delivered page files into 'folder' (all six unless named).
void copyDeliveredPages(const std::string& folder, std::initializer_list<const char*> names = kDeliveredPages);
// Registers the class, runs InitInstance and the first paints: the intro screen is up.
bool startProgram();
// OK on the intro screen, and the paints that bring up the page screen.
void leaveIntroScreen();

// The program started in the test's own folder with the six delivered pages and taken past
// the intro screen: the page screen is up. TearDown shuts the program down.
class PageScreenTest : public PlatformTest {
protected:
    void SetUp() override;
    void TearDown() override;
    TempDir dir;
};
