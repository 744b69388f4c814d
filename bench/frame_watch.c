// frame_watch [--enter | --click] -- COMMAND...: prints "first MS" and, with --enter or --click,
// "page MS", both from the fork: Enter pressed, or the intro's OK button clicked, at the first
// frame. Used by startup.sh and sound_server.sh, which say how it watches.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

int main(int argc, char** argv) {
    int enter = 0, i = 1;
    const char* press = "xdotool key Return";
    if (i < argc && !strcmp(argv[i], "--enter")) enter = 1, i++;
    if (i < argc && !strcmp(argv[i], "--click")) enter = 1, i++, press = "xdotool mousemove 392 443 click 1";
    if (i < argc && !strcmp(argv[i], "--")) i++;
    Display* d = XOpenDisplay(NULL);
    if (!d) return 2;
    Window root = DefaultRootWindow(d);
    int w = DisplayWidth(d, DefaultScreen(d)), h = DisplayHeight(d, DefaultScreen(d));
    unsigned long* first = calloc((size_t)w, sizeof *first);
    double t0 = now();
    pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[i], argv + i);
        _exit(127);
    }
    double seen = -1, page = -1;
    while (now() - t0 < 15000) {
        XImage* row = XGetImage(d, root, 0, h / 2, (unsigned)w, 1, AllPlanes, ZPixmap);
        if (row) {
            int lit = 0, changed = 0;
            for (int x = 0; x < w; x++) {
                unsigned long p = XGetPixel(row, x, 0) & 0xFFFFFF;
                if (seen < 0) {
                    lit += p != 0;
                    first[x] = p;
                } else {
                    changed += p != first[x];
                }
            }
            XDestroyImage(row);
            if (seen < 0 && lit * 10 >= w) {
                seen = now() - t0;
                if (!enter) break;
                // Pressed beside the watching, so the page is seen the moment it shows.
                if (fork() == 0) {
                    execl("/bin/sh", "sh", "-c", press, (char*)NULL);
                    _exit(127);
                }
            } else if (seen >= 0 && changed * 5 >= 2 * w) {
                page = now() - t0;
                break;
            }
        }
        usleep(1000);
    }
    printf("first %.1f\n", seen);
    if (enter) printf("page %.1f\n", page);
    fflush(stdout);
    kill(pid, SIGKILL);
    return 0;
}
