// How many files a resource folder holds, asked of the platform's asset listing once per folder
// and remembered for the life of the process (a folder that cannot be found counts 0).
#pragma once

#include <string>
#include <unordered_map>

class FilePathUtil {
public:
    static int getFileNum(const std::string& folder);

    // Folder path -> count; made on first use.
    static std::unordered_map<std::string, int>* numCache;
    // Forgets every count (a new start of the app).
    static void reset();
};
