// The one small interface between the platform services and what really shows, hears and
// feels the program: SDL2 for the user, a pixel buffer with injected input for tests; and the
// table of the drivers beside it (fonts, PNG, WAVE, MIDI, printing). Both are chosen once at
// start (platform::setBackend) before WinMain runs.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/surface.h"
#include "platform/win32/types.h"

struct tagLOGFONTA;  // LOGFONTA, win32/gdi.h

namespace platform {

struct FontFace;  // gdi/font_face.h
namespace midi {
class DeviceSource;  // mm/midi_driver.h
struct Device;
}  // namespace midi
namespace printing {
class DialogStandIn;  // print/drivers.h
struct Queue;
struct PaperSize;  // print/paper.h
class PdfWriter;
}  // namespace printing

// Input and window-system events, already in 800x600 screen coordinates (clamped) and
// classic virtual-key codes.
struct InputEvent {
    enum class Kind {
        MouseMove,
        MouseDown,       // button: 1 left, 2 right, 3 middle
        MouseUp,
        KeyDown,         // vk, repeat
        KeyUp,
        Char,            // ch: a character the keyboard produced (ASCII for the keys this program uses)
        FocusGained,
        FocusLost,
        Minimized,
        Restored,
        Exposed,         // the window system lost what we showed: present again
        CloseRequested,  // Alt+F4 or the window manager's close
        FilesDropped,    // files: the paths of files dropped on the window, in order
        DisplayLost,     // why: the window system went away; nothing may reach it any more
    };
    Kind kind = Kind::MouseMove;
    int x = 0;
    int y = 0;
    int button = 0;
    int vk = 0;
    bool repeat = false;
    unsigned ch = 0;
    std::vector<std::string> files;
    const char* why = nullptr;  // DisplayLost: one line, a string that lives as long as the program
};

enum class SystemCursor { Arrow, Wait };

// What PlaySoundA was asked to do.
enum class SoundCue { Play, Loop, Stop };

// The mix comes in two lanes: the sound effects, which must be heard within a few tens of
// milliseconds of being started, and the music, whose notes are sent well ahead and which may
// therefore wait in a long buffer. A device with one stream pulls both lanes at once; one that
// gives each lane a stream of its own pulls them apart (the server adds them).
enum class AudioLane { Both, Effects, Music };

// Pulls the lane's mixed frames: signed 16-bit stereo interleaved at the rate the device opened.
// Answers whether the lane may still sound: false once it has been silent for its hold, after
// which a device may pause that lane's stream until resumeAudio(lane) (a device with one stream
// ignores the answer; the mixer closes it for the quiet instead).
using AudioPull = std::function<bool(AudioLane lane, int16_t* frames, int frameCount)>;

class Backend {
public:
    virtual ~Backend() = default;

    // Reaches the window system without making a window, so that a display that cannot be had
    // is known before anything else starts. On failure false with a one-line reason naming the
    // display. open() reaches it too when this was not called.
    virtual bool connect(std::string& error) {
        (void)error;
        return true;
    }
    // The one-line reason for a connect() that does not come back: the display, named.
    virtual std::string unanswered() const { return "the window system does not answer"; }
    // Where the backend finds the display gone inside a library that must never be returned to
    // (Xlib's lost connection), it calls 'end' there, which ends the session and does not
    // return. Every other loss comes as a DisplayLost event.
    virtual void onDisplayLostNow(void (*end)(const char* why)) { (void)end; }
    // Opens the display. On failure returns false with a one-line reason.
    virtual bool open(std::string& error) = 0;
    virtual void close() = 0;

    // Full screen over the whole display (letterboxed, sharp); false where refused. Out of full
    // screen the screen is shown in a window of the desktop's, framed and titled, 800x600
    // inside, centred on the display.
    virtual bool enterFullScreen() = 0;
    virtual void leaveFullScreen() = 0;

    virtual void show(bool visible) = 0;
    virtual void minimize() = 0;
    virtual void restore() = 0;
    virtual void raise() = 0;
    virtual bool isMinimized() = 0;
    // While the window has the focus, every key comes to it, the desktop's shortcuts too
    // (switching programs, the Super key); a backend without a desktop has nothing to keep.
    virtual void keepKeyboard(bool keep) { (void)keep; }
    virtual void setTitle(const std::string& title) = 0;
    virtual void setIcon(const Surface& icon) = 0;

    // Shows this 800x600 frame.
    virtual void present(const Surface& screen) = 0;

    // Non-blocking: the next pending event, if any.
    virtual bool pollEvent(InputEvent& event) = 0;
    // Blocks until an event is pending, wake() is called or timeoutMicros passes (-1: no limit).
    // False when it is known that nothing arrived (the time passed), so there is nothing to poll.
    virtual bool waitEvent(int64_t timeoutMicros) = 0;
    // Thread-safe: ends a waitEvent early.
    virtual void wake() = 0;

    // Cursors: an opaque id, 0 where the backend cannot make one (a null cursor is fine).
    virtual uintptr_t createCursor(const Surface& image, int hotX, int hotY) = 0;
    virtual uintptr_t systemCursor(SystemCursor which) = 0;
    virtual void destroyCursor(uintptr_t cursor) = 0;
    virtual void setCursor(uintptr_t cursor) = 0;  // 0 hides nothing; it keeps the default
    virtual void pointer(int& x, int& y) = 0;      // last pointer position, screen coordinates

    // Audio output at 'rate' frames per second, stereo s16. Returns the rate really opened, or
    // 0 when there is no audio device (everything runs on, silently).
    virtual int openAudio(int rate, AudioPull pull) = 0;
    virtual void closeAudio() = 0;
    // Any thread but the device's own: the lane has something to play again, so a stream paused
    // for its quiet plays on. Cheap when nothing is paused.
    virtual void resumeAudio(AudioLane lane) { (void)lane; }
    // The most frames the open device pulls of the lane at once (0: not known). The music's
    // notes are sent that far ahead.
    virtual int audioLongestPull(AudioLane lane) {
        (void)lane;
        return 0;
    }
    // False where closing the open device while nothing sounds would lose something (a capture
    // to a file starts again on every opening).
    virtual bool audioMayCloseWhenQuiet() { return true; }

    // ---- Beyond the display: the devices and the person behind it ------------------------
    // The real backend keeps every default below: the system's devices, the person answers,
    // nothing is kept. A test backend supplies devices of its own, answers at once and keeps
    // what the program did.

    // Whether SIGTERM, SIGINT and SIGHUP end the program's session in this process.
    virtual bool endsSessionOnSignals() const { return true; }

    // A file is about to be opened for writing: an errno to fail the open with as the system
    // would (ENOSPC, EACCES, EROFS...), or 0 to open it as the disk and permissions allow.
    virtual int failsFileWrite() { return 0; }
    // A global allocation (GlobalAlloc) is about to be made: true fails it as a machine out of
    // memory would. Any thread.
    virtual bool failsAllocation() { return false; }

    // MIDI devices of the backend's own instead of the system's (null: the system's).
    virtual midi::DeviceSource* midiDevices() { return nullptr; }
    // Each PlaySoundA (image null for Stop).
    virtual void soundCued(SoundCue cue, const void* image) {}

    // A message box is about to be shown: its answer (a button id) at once, or 0 to show it and
    // let the person answer. 'text' is in the code page, 'utf8' the same in UTF-8 with every
    // letter the code page lacks; 'firstButton' is the id of its first button.
    virtual int answerMessageBox(const std::string& text, const std::string& utf8, const std::string& caption,
                                 unsigned type, int firstButton) { return 0; }
    // A modal loop has nothing left to do: true when the backend acted for the person (drove or
    // ended 'dialog'), false to wait for input.
    virtual bool modalIdle(HWND dialog) { return false; }

    // Who answers the print dialog and hears of what was printed instead of the person (null:
    // the person, at the real dialog).
    virtual printing::DialogStandIn* printDialogs() { return nullptr; }
};

// The entry points of the drivers the services use beside the display, one table in the
// manner of a driver bootstrap table: the platform reaches each library through it, never by
// name, so the platform links none of them. The services' own calls (fonts::openFace,
// gdi::encodePng, wave::decodeWave, midi::softwareSynthesizer and alsaPorts, the printing
// calls of print/drivers.h) ask it. An entry left null is a driver the system lacks, and the
// service answers as it does without one: no face, no PNG, no sound, no MIDI device, no queue,
// no PDF.
struct Drivers {
    // FreeType and fontconfig: the face for a logical font (fonts::openFace).
    std::shared_ptr<FontFace> (*openFace)(const ::tagLOGFONTA& logfont) = nullptr;
    // A surface as a PNG file's bytes (gdi::encodePng).
    bool (*encodePng)(const Surface& picture, std::vector<uint8_t>& out) = nullptr;
    // A WAVE image as the mix's samples (wave::decodeWave, mm/wave_decoder.h).
    bool (*decodeWave)(const void* image, int rate, bool periodic, std::vector<float>& samples, size_t& extent,
                       std::string& error) = nullptr;
    // MIDI outputs: the software synthesizer and the sequencer's ports (mm/midi_driver.h).
    std::optional<midi::Device> (*softwareSynthesizer)() = nullptr;
    std::vector<midi::Device> (*alsaPorts)() = nullptr;
    // Printing (print/drivers.h): the queues, a queue's paper, a job, the PDF writer.
    std::vector<printing::Queue> (*cupsQueues)(const std::function<bool()>& giveUp) = nullptr;
    bool (*cupsMediaSize)(const std::string& media, printing::PaperSize& size) = nullptr;
    bool (*cupsSubmit)(const std::string& queue, const std::string& pdfPath, const std::string& title,
                       std::string& error, const std::function<bool()>& giveUp) = nullptr;
    std::unique_ptr<printing::PdfWriter> (*createPdfWriter)(int fd, double widthPt, double heightPt,
                                                           const std::string& title, std::string& error) = nullptr;
};

Backend& backend();
// The backend and the drivers' table, together: the real program hands over the SDL backend
// and the system's drivers (backend/system), tests the headless backend and the same drivers.
void setBackend(std::unique_ptr<Backend> backend, const Drivers& drivers);
bool hasBackend();
// The table handed over with the backend (every entry null before).
const Drivers& drivers();

}  // namespace platform
