/*
 * Turns script text into an ordered list of shot names, then pairs each name with its picture on
 * disk, setting aside the names that have none.
 */
#include "tools/storyboard/Storyboard.h"

#include <filesystem>
#include <sstream>

namespace mm::storyboard {

std::vector<std::string> shotNames(const std::string& scriptText) {
    std::vector<std::string> names;
    std::istringstream in(scriptText);
    for (std::string line; std::getline(in, line);) {
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string verb, name, extra;
        // Exactly two words must remain once the comment is cut: "shot menu # title" yields
        // "menu", while "shot menu big" is skipped. Repeated names are kept.
        if (words >> verb >> name && verb == "shot" && !(words >> extra)) names.push_back(name);
    }
    return names;
}

std::vector<grid::Cell> cells(const std::vector<std::string>& names, const std::string& shotsDir,
                              std::vector<std::string>& missing) {
    std::vector<grid::Cell> out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::filesystem::path picture = std::filesystem::path(shotsDir) / (names[i] + ".png");
        if (!std::filesystem::is_regular_file(picture)) {
            missing.push_back(names[i]);
            continue;
        }
        // The number is the shot's place in the script, so a missing second shot leaves "1. a"
        // followed by "3. c".
        out.push_back({picture.string(), std::to_string(i + 1) + ". " + names[i], ""});
    }
    return out;
}

} // namespace mm::storyboard
