// The print mode kept between runs: "printer.dta" in the current directory holds PrintMode in
// its first 4 bytes, little-endian; whatever follows is kept.
#pragma once

#define PRINT_MODE_FILE "printer.dta"

// Sets PrintMode from the file, creating it with mode 0 when it is missing. A file shorter
// than 4 bytes sets only the low-order bytes it has; an unreadable one leaves mode 0.
void ReadPrintMode(void);
// Writes PrintMode into the file, creating it when it is missing.
void SavePrintMode(void);
