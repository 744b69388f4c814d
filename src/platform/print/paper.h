// Paper sizes and where a printout saved as a PDF goes: the system's paper when a queue names
// none, and a file name in the user's documents that never overwrites an earlier printout.
#pragma once
#include <string>

namespace platform::printing {

// Paper in hundredths of a millimetre.
struct PaperSize {
    int width = 0;
    int height = 0;
};

// The paper of the user's locale (LC_PAPER): A4 in most of the world, Letter in a few.
PaperSize localePaper();
// A file name for a document in 'folder' that does not exist yet: "<name>.pdf", "<name> (2).pdf"...
std::string pdfFileFor(const std::string& folder, const std::string& documentName);
// The paper the system is set up for: $PAPERSIZE, else the first name in the file $PAPERCONF
// or papersizeFile (libpaper's own order, so that the system's printing tools and Tintwell
// agree), else the locale's paper (LC_PAPER). Names are those of libpaper ("a4", "letter").
PaperSize defaultPaper(const std::string& papersizeFile = "/etc/papersize");
// Where "PDF file" saves: the documents folder that xdg-user-dirs names in
// $XDG_CONFIG_HOME/user-dirs.dirs (XDG_DOCUMENTS_DIR, translated on translated desktops) when
// it exists; with no such entry ~/Documents when it exists; else the home folder.
std::string documentsFolder();
// A folder as the desktop's file manager names it, by its own name ("Documents", "Dokumente");
// empty for the home folder, which has a name in words instead. A path or a "~" means nothing to
// most parents.
std::string folderName(const std::string& folder);
// The XDG_DOCUMENTS_DIR of a user-dirs.dirs file with $HOME replaced by home; empty when the
// file has no usable entry.
std::string documentsFromUserDirs(const std::string& userDirsFile, const std::string& home);

}  // namespace platform::printing
