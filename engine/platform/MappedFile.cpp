/*
 * Maps a whole file read-only on construction and unmaps it on destruction; a failed step leaves
 * the object empty.
 */
#include "engine/platform/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {

MappedFile::MappedFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        // The mapping outlives the descriptor, so fd is closed below either way; mmap rejects
        // length zero.
        void* p = ::mmap(nullptr, std::size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (p != MAP_FAILED) {
            _data = static_cast<const unsigned char*>(p);
            _size = std::size_t(st.st_size);
        }
    }
    ::close(fd);
}

MappedFile::~MappedFile() {
    if (_data) ::munmap(const_cast<unsigned char*>(_data), _size);
}

} // namespace eng
