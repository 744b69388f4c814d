#include "shell/PictureRefusals.h"

UINT PictureRefusalText(int iStatus) {
    switch (iStatus) {
        case TOOL_UNREADABLE: return IDS_PICTURE_UNREADABLE;
        case TOOL_TOO_LARGE: return IDS_PICTURE_TOO_LARGE;
        case TOOL_TOO_BUSY: return IDS_PICTURE_TOO_BUSY;
        case TOOL_NOT_WRITTEN: return IDS_PICTURE_NOT_WRITTEN;
        case TOOL_TOOK_TOO_LONG: return IDS_PICTURE_TOOK_TOO_LONG;
        case TOOL_OPEN: return IDS_PICTURE_OPEN;
        case TOOL_TOO_DARK: return IDS_PICTURE_TOO_DARK;
        case TOOL_NO_SHAPES: return IDS_PICTURE_NO_SHAPES;
        default: return IDS_PICTURE_FAILED;
    }
}
