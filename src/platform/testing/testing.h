// What unit tests use to drive the platform: the headless backend with its test clock,
// injected input, the screen's pixels, answered message boxes, failing allocations and the
// sounds and MIDI messages that were sent. Never used by the real program.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/print/drivers.h"
#include "platform/surface.h"
#include "platform/testing/test_clock.h"
#include "platform/win32.h"

namespace platform::testing {

// Installs the headless backend and the test clock (at 0) and forgets every window, timer,
// queued message, GDI object, message-box answer and recorded event of the previous test.
void resetPlatform();

// The screen as last drawn (not only as last presented), and what was presented.
const Surface& screen();
int presentCount();
const Surface& lastPresented();
// Whether each present keeps a copy of the frame for lastPresented() (on after resetPlatform).
// Benchmarks switch it off: the copy is the test backend's cost, not the program's.
void keepPresentedFrames(bool keep);
// Called with every frame as it is presented (null: no longer); a test sees animations with it.
void watchPresents(std::function<void(const Surface&)> watcher);

// Input, as the backend would deliver it (coordinates on the 800x600 screen).
void moveMouse(int x, int y);
void pressMouse(int x, int y);    // button down
void releaseMouse(int x, int y);  // button up
void click(int x, int y);         // down and up
void pressKey(int vk);            // key down (and the WM_CHAR it translates to) and key up
void pressKeyWith(std::initializer_list<int> modifiers, int vk);  // e.g. {VK_CONTROL}, 'Z': as a keyboard does it
void holdKey(int vk, bool down);  // one key going down or up, and nothing else
void typeChar(char ch);           // the key of a character: key down, char, key up
void focusApp(bool gained);       // the window system gives or takes the focus
void requestClose();              // Alt+F4 or the window manager's close button
void dropFiles(std::vector<std::string> paths);  // files dropped on the window from the desktop

// The cursor last set with SetCursor (null before any).
HCURSOR currentCursor();

// Runs every message that is waiting (posted, input, paints, due timers) and returns how many
// were dispatched; never blocks.
int pumpMessages();

// Message boxes: every box is recorded (MessageBoxRecord, headless_backend.h). With an answerer set, MessageBoxA returns its answer
// at once; without one it answers the box's first button (OK, Retry, ...).
void answerMessageBoxes(std::function<int(const MessageBoxRecord&)> answerer);
const std::vector<MessageBoxRecord>& messageBoxes();
void clearMessageBoxes();

// Dialogs run the real modal loop. The hook runs each time a modal loop (a dialog's or a
// message box's) has nothing left to do, with the window it runs: a test drives the dialog
// from there (inject input, post commands, read the screen) and ends it. Null removes it.
// Without a hook an idle dialog gets the Enter key's IDOK command once, and is ended with 0
// if it is idle again.
void onModalIdle(std::function<void(HWND dialog)> hook);
// The base units GetDialogBaseUnits reports (8 x 16 until changed; reset with the platform).
void setDialogBaseUnits(int x, int y);

// The next 'count' global allocations fail (GlobalAlloc returns null).
void failAllocations(int count);
// The next 'count' files opened for writing fail to open, as the system would with 'err'
// (ENOSPC, EACCES, EROFS, ...), whatever the disk and the permissions really allow.
void failFileWrites(int err, int count);

// Sound effects as PlaySoundA received them (SoundRecord, headless_backend.h).
const std::vector<SoundRecord>& sounds();
void clearSounds();

// A stand-in audio device (until the next resetPlatform): opened and closed as the real one,
// and pulled by the test, as the device's thread would pull, with pullAudio; false when it is
// not open.
// 'longestPull': what the device says is the most it pulls of the music at once (0: not known).
void useFakeAudioDevice(int longestPull = 0);
bool pullAudio(int16_t* stereo, int frames);
// The same device pulling one lane, as a device with a stream for each does: -1 when it is not
// open, else the pull's answer (1: the lane may still sound; 0: quiet, the stream may pause).
int pullAudioLane(AudioLane lane, int16_t* stereo, int frames);
// How often the mixer asked the device to resume the lane's paused stream.
int audioResumes(AudioLane lane);
int audioDeviceOpens();

// MIDI messages as midiOutShortMsg and midiOutReset received them on any device (MidiRecord).
const std::vector<MidiRecord>& midiMessages();  // read it while no timer callback runs
void clearMidiMessages();

// MIDI output devices. After resetPlatform the system has the devices described here (by
// default one, "Test MIDI Out"), which only record; useRealMidiDevices brings back the
// software synthesizer and the ALSA ports, recorded all the same.
void useMidiDevices(std::vector<TestMidiDevice> devices);
void useRealMidiDevices();

// Multimedia timers on the test clock: moves the clock on by 'us', stopping at each timer
// deadline on the way, and returns once every callback due by then has run on the timer thread
// (each seeing the clock at its own deadline).
void advanceTimers(uint64_t us);
// timeBeginPeriod calls not yet matched by a timeEndPeriod.
int timerPeriodsBegun();
// Multimedia timer callbacks run since the program started: the timer thread's wake-ups.
uint64_t timerCallbacks();

// Printing. On the headless backend PrintDlgA answers at once: with the answerer's answer, or
// cancelled when none is set.
void answerPrintDialogs(std::function<PrintDialogAnswer()> answerer);
// With a script set instead, PrintDlgA shows its real dialog (the CUPS queues and "PDF file")
// and runs the script once the dialog is on screen; the script's input must end the dialog.
void scriptPrintDialogs(std::function<void(HWND dialog)> script);
int printDialogsShown();
// The page surface of the last page ended on a printer DC, as the program drew it.
const Surface& lastPrintedPage();
// Every document ended or abandoned: where it went and whether it got there.
using PrintedDocument = printing::DocumentReport;
const std::vector<PrintedDocument>& printedDocuments();

// GDI objects (stock objects aside) and device contexts alive now: a paint that releases
// everything it made leaves both counts as they were.
int liveGdiObjects();
int liveDeviceContexts();

// Makes the platform read its language from these variables instead of the process's
// environment (an empty list: English), until the next resetPlatform, which goes back to
// plain English for the next test.
void setLanguageEnvironment(std::vector<std::pair<std::string, std::string>> variables);

}  // namespace platform::testing
