// What the named mutex and the shared memory share with the single-instance service: the user's
// private folder, names made safe for it, and the request server of the first copy.
#pragma once
#include <memory>
#include <string>

namespace platform::instance {

// The user's private folder for locks and sockets: $XDG_RUNTIME_DIR when it is a folder of
// this user that nobody else may enter, else /tmp/tintwell-<uid>, made 0700 when missing.
// Empty when neither is safe to use (for instance a /tmp folder of that name owned by someone
// else).
std::string runtimeFolder();
// From now on runtimeFolder() is 'folder': the one in which the copy that holds our data folder
// runs (data_folder.h), so that this copy finds it and hands over. False, and nothing changes,
// when 'folder' is not a private folder of this user.
bool adoptRuntimeFolder(const std::string& folder);

// The name reduced to characters that are safe in a file name ('_' for the others).
std::string safeName(const std::string& name);

// The name of the user's shared-memory object for name. Objects belong to the same scope as the
// locks: one runtime folder, one set of copies that see each other.
std::string sharedObjectName(const std::string& name);

// Answers the window calls of later copies on a private socket named from the mutex name.
class Server {
public:
    virtual ~Server() = default;
};
// Started by the first creator of a named mutex; null when the socket cannot be made (later
// copies then simply cannot reach this one).
std::unique_ptr<Server> startServer(const std::string& folder, const std::string& mutexName);

// Called when CreateMutexA finds the named mutex held by another process: callRemoteWindow
// talks to that process from then on.
void rememberExistingMutex(const std::string& folder, const std::string& mutexName);

}  // namespace platform::instance
