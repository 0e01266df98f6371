// A file's bytes read where they lie: mapped from the system's file cache for as long as the
// object lives, not copied into the heap. An empty one (size() 0) when the file cannot be
// opened or mapped, is empty or is not a regular file.
#pragma once

#include <cstddef>
#include <string>

namespace eng {

class MappedFile {
public:
    explicit MappedFile(const std::string& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const unsigned char* data() const { return _data; }
    std::size_t size() const { return _size; }

private:
    const unsigned char* _data = nullptr;
    std::size_t _size = 0;
};

} // namespace eng
