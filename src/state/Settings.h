// The program's choices kept between runs, in a small text file in the data folder: one
// "name=value" line each. A missing, unreadable or garbled file leaves the defaults.
#pragma once
#include "platform/win32.h"

#define SETTINGS_FILE "settings.txt"
// Files longer than this are not settings files.
#define SETTINGS_MAX_BYTES 4096

// 1 while the background music is wanted (M switches it); 1 at start.
extern int bMusicOn;

// The step of one-switch scanning in milliseconds, SCAN_STEP_MIN to SCAN_STEP_MAX; 0 while
// scanning is off (at start, and after --scan=off).
#define SCAN_STEP_MIN 500
#define SCAN_STEP_MAX 5000
#define SCAN_STEP_DEFAULT 1500
extern int iScanStep;

// A step time as the command line or the file give it ("off", or seconds such as "1.5"): the
// milliseconds (0 for off), kept inside the range; -1 when it is neither.
int ParseScanStep(const char* lpszValue);

// How long the pointer rests before it clicks (dwell clicking), in milliseconds, DWELL_TIME_MIN
// to DWELL_TIME_MAX; 0 while it is off (at start, and after --dwell=off).
#define DWELL_TIME_MIN 500
#define DWELL_TIME_MAX 5000
#define DWELL_TIME_DEFAULT 1000
extern int iDwellTime;
// A rest time as the command line or the file give it ("off", or seconds such as "0.8"): the
// milliseconds (0 for off), kept inside the range; -1 when it is neither.
int ParseDwellTime(const char* lpszValue);

// Reads the file; 1 when it was read, 0 when the defaults stand.
int ReadSettings(void);
// Writes the file whole, replacing the old one only once the new one is on disk; 1 on success.
int WriteSettings(void);
