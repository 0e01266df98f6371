// The loads of files that failed in this run, by the file: a broken file is read,
// parsed and logged once, and every later ask gets the first answer at once
// instead of reading it again. Each cache that loads files keeps one of these.
#pragma once

#include <map>
#include <string>

namespace eng {

class FailedLoads {
public:
    // The reason the load of `key` failed, or nullptr when it has not failed.
    const std::string* find(const std::string& key) const {
        auto it = _failed.find(key);
        return it == _failed.end() ? nullptr : &it->second;
    }
    // Remembers the failure; the caller logs `reason` this once.
    void remember(const std::string& key, const std::string& reason) { _failed[key] = reason; }
    // Lets the file be tried again (it was written anew).
    void forget(const std::string& key) { _failed.erase(key); }
    void clear() { _failed.clear(); }

private:
    std::map<std::string, std::string> _failed;
};

} // namespace eng
