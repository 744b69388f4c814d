// What the start-up code may ask of the file service beyond the classic calls.
#pragma once
#include <cstdint>
#include <functional>

namespace platform::files {

// A descriptor (a pipe's end) made an open file that ReadFile, WriteFile and CloseHandle work on;
// the handle owns it from then on.
uintptr_t adoptDescriptor(int fd);
// The descriptor behind an open file's handle, -1 for anything else.
int descriptorOf(uintptr_t handle);

// While set, every open that writes or creates, every rename and every delete fails with
// ERROR_FILE_READ_ONLY: the program then works read-only in a folder that is not its own (the
// installed data), and nothing there is changed even when the file system would allow it.
void refuseWrites(bool refuse);

// Asked before every open that writes or creates, every rename and every delete, on whichever
// thread makes it: false refuses the change with ERROR_SHARING_VIOLATION. The data folder's
// guard says through it whether the folder is still this copy's (null: no question asked).
void checkBeforeWrites(std::function<bool()> stillOurs);

}  // namespace platform::files
