// The resources compiled into the executable (generated from resources/resources.list).
#pragma once

namespace platform {

struct EmbeddedResource {
    const char* type;  // "BITMAP", "WAVE", "CURSOR", "ICON", "STRINGS", "TEXTS"
    const char* name;  // a name, or a decimal number for integer ids
    const unsigned char* begin;
    const unsigned char* end;
    const char* language = nullptr;  // "de", "pt_BR", ...; null for English, the neutral set
};

// Terminated by an entry whose type is null.
extern const EmbeddedResource kEmbeddedResources[];

}  // namespace platform
