// The assertion box and the developer's trace in log.txt.
#pragma once
#include "platform/win32.h"

// Switched on only in a build for tracing (-DTW_LOG_ENABLED=1); tests may set it.
extern int bLogEnabled;

void AssertFailed(const char* lpszCondition, const char* lpszFile, unsigned int uLine);
int LogMessage(const char* lpszFormat, ...);
