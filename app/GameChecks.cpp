#include "app/GameChecks.h"

#include "common/album/AblumLayer.h"
#include "common/frame/BaseStepLayer.h"
#include "common/frame/HandOverPicture.h"
#include "common/frame/NodeLookups.h"
#include "common/records/FoodData.h"
#include "common/records/HotchocolateFoodData.h"
#include "common/systemfunction/WuSystemFunction.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/TypeName.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <system_error>

namespace GameChecks {

namespace {
// The scene that is on screen, not changing: nullptr during a transition.
eng::Scene* settledScene() {
    if (!eng::Director::hasInstance()) return nullptr;
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    return dynamic_cast<eng::TransitionScene*>(scene) ? nullptr : scene;
}

std::string screenOf(eng::Scene* scene) {
    if (!scene) return "(none)";
    const auto& children = scene->getChildren();
    return eng::typeName(children.empty() ? static_cast<const eng::Node&>(*scene) : *children.front());
}
} // namespace

Check nodeLookups() {
    // The record only grows, so each new miss is reported once (with the ones before it).
    return [reported = std::string()]() mutable -> std::string {
        std::string misses = NodeLookups::report();
        if (misses == reported) return {};
        reported = misses;
        return misses.empty() ? "" : "node lookups that found nothing: " + misses;
    };
}

Check missingResources() {
    // Each name is reported once, the first time it is missed.
    return [reported = std::set<std::string>()]() mutable -> std::string {
        std::string news;
        for (const std::string& name : eng::FileUtils::getInstance().getUnexpectedMissingFiles())
            if (reported.insert(name).second) news += (news.empty() ? "" : ", ") + ("\"" + name + "\"");
        return news.empty() ? "" : "resources that are not there: " + news;
    };
}

Check foodRecords() {
    return []() -> std::string {
        const auto& modules = FoodData::getAllModuleNames();
        if (std::find(modules.begin(), modules.end(), FoodData::getModuleName()) == modules.end())
            return "the food records name no module: \"" + FoodData::getModuleName() + "\"";
        for (int index : HotchocolateFoodData::getRainbowFlavorIndexs())
            if (index < 0 || index > 4) return "a chosen colour outside the five: " + std::to_string(index);
        for (int index : HotchocolateFoodData::getCupCreamIndexs())
            if (index < 0 || index > 4)
                return "a cream in the cup outside the five: " + std::to_string(index);
        return {};
    };
}

Check handOverPicture() {
    // Read again only when the file changed (its size or time), so the check stays cheap.
    struct Seen {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type time{};
    };
    return [seen = Seen()]() mutable -> std::string {
        namespace fs = std::filesystem;
        const fs::path file = HandOverPicture::path();
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) return {};
        const Seen now{fs::file_size(file, ec), fs::last_write_time(file, ec)};
        if (ec || (now.size == seen.size && now.time == seen.time)) return {};
        seen = now;
        eng::RefPtr<eng::Image> picture = eng::Image::createWithImageFile(file.string());
        eng::AutoreleasePool::current().drain();
        if (!picture) return "the hand-over picture " + file.string() + " is not a whole picture";
        return {};
    };
}

Check albumPhotos() {
    // Only the photos this run writes or changes are the game's to answer for: what the album held
    // at the first look is noted (its sizes and times, nothing read) and read only once changed.
    // The folder is looked into again only when it changed, and each photo read once (and again
    // when its size or time changed); a photo that is not a whole picture is said once.
    struct Seen {
        std::optional<std::filesystem::path> album;
        bool looked = false;
        std::filesystem::file_time_type folder{};
        std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>> photos;
    };
    return [seen = Seen()]() mutable -> std::string {
        namespace fs = std::filesystem;
        if (!seen.album) { // where the album is stays so for the run
            const std::string root = WuSystemFunction().getAlbumRoot();
            seen.album = root.empty() ? fs::path() : fs::path(root) / AblumLayer::mailTitle;
        }
        const fs::path& album = *seen.album;
        if (album.empty()) return {};
        const bool first = !seen.looked;
        seen.looked = true;
        std::error_code ec;
        const fs::file_time_type changed = fs::last_write_time(album, ec);
        // File times are coarse: a folder that changed within the last second may have changed again
        // since it was looked into, with the same time.
        const bool settled = fs::file_time_type::clock::now() - changed > std::chrono::seconds(1);
        if (ec || (changed == seen.folder && settled)) return {};
        seen.folder = changed;
        std::string broken;
        for (const fs::directory_entry& entry : fs::directory_iterator(album, ec)) {
            if (entry.path().extension() != ".jpg" || !entry.is_regular_file(ec)) continue;
            const std::pair now{entry.file_size(ec), entry.last_write_time(ec)};
            auto& before = seen.photos[entry.path().filename().string()];
            if (ec || before == now) continue;
            before = now;
            if (first) continue; // there before the run: not this run's photo
            const bool whole = eng::Image::createWithImageFile(entry.path().string()) != nullptr;
            // One photo at a time: an album of a thousand photos is not held in memory at once.
            eng::AutoreleasePool::current().drain();
            if (!whole) broken += (broken.empty() ? "" : ", ") + entry.path().string();
        }
        return broken.empty() ? "" : "album photos that are not whole pictures: " + broken;
    };
}

Check soundLoops() {
    // The loops playing as a screen starts to leave belong to it: once the next screen is on
    // (the transition over), none of them may still play.
    struct State {
        eng::Scene* settled = nullptr;
        std::string screen;
        std::map<int, std::string> leavingLoops;
        bool leaving = false;
    };
    return [state = State()]() mutable -> std::string {
        if (!eng::AudioEngine::hasInstance()) return {};
        eng::Scene* now = settledScene();
        if (!now) { // changing screens: the loops of the screen that leaves, taken once
            if (!state.leaving) {
                state.leaving = true;
                state.leavingLoops = eng::AudioEngine::getInstance()->activeLoops();
            }
            return {};
        }
        std::string failure;
        if (now != state.settled) {
            if (!state.leaving) state.leavingLoops = eng::AudioEngine::getInstance()->activeLoops();
            if (state.settled) {
                const auto playing = eng::AudioEngine::getInstance()->activeLoops();
                for (const auto& [id, file] : state.leavingLoops)
                    if (playing.count(id))
                        failure = "the looped sound " + file + " of " + state.screen + " still plays on " +
                                  screenOf(now);
            }
            state.settled = now;
            state.screen = screenOf(now);
        }
        state.leaving = false;
        return failure;
    };
}

std::string promptsOutOfFrame(eng::Scene* scene) {
    if (!scene || dynamic_cast<eng::TransitionScene*>(scene)) return {};
    eng::Director* director = eng::Director::getInstance();
    const eng::Rect frame(director->getVisibleOrigin(), director->getVisibleSize());
    // A point of slack for the outline's antialiasing.
    constexpr float kSlack = 1;
    std::string out;
    for (eng::Node* child : scene->getChildren()) {
        auto* step = dynamic_cast<BaseStepLayer*>(child);
        if (!step) continue;
        for (eng::Node* prompt : step->promptsShown()) {
            const eng::Size size = prompt->getContentSize();
            float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
            for (eng::Vec2 corner : {eng::Vec2{0, 0}, eng::Vec2{size.width, 0}, eng::Vec2{0, size.height},
                                     eng::Vec2{size.width, size.height}}) {
                const eng::Vec2 at = prompt->convertToWorldSpace(corner);
                left = std::min(left, at.x), right = std::max(right, at.x);
                bottom = std::min(bottom, at.y), top = std::max(top, at.y);
            }
            std::string edges;
            auto edge = [&](bool cut, const char* name, float by) {
                if (cut)
                    edges += (edges.empty() ? "" : ", ") + std::string(name) + " (by " +
                             std::to_string(static_cast<int>(std::ceil(by))) + " points)";
            };
            edge(top > frame.getMaxY() + kSlack, "at the top", top - frame.getMaxY());
            edge(bottom < frame.getMinY() - kSlack, "at the bottom", frame.getMinY() - bottom);
            edge(left < frame.getMinX() - kSlack, "at the left", frame.getMinX() - left);
            edge(right > frame.getMaxX() + kSlack, "at the right", right - frame.getMaxX());
            if (edges.empty()) continue;
            const std::string name =
                prompt == step->getPrompt() ? "the hand" : "\"" + prompt->getName() + "\"";
            out += (out.empty() ? "" : "; ") + name + " of " + step->className() + " is cut " + edges;
        }
    }
    return out;
}

Check promptsInFrame() {
    // The hints move on every tick: a watcher looks every tick and keeps what it saw, and the check
    // reports each new cut once (the same hint cut in the same way goes on being cut while it moves).
    struct Watch {
        std::set<std::string> reported;
        std::string news;
    };
    auto watch = std::make_shared<Watch>();
    return [watch]() -> std::string {
        if (!eng::Director::hasInstance()) return {};
        eng::Scheduler& scheduler = *eng::Director::getInstance()->getScheduler();
        static const std::string kKey = "GameChecks::promptsInFrame";
        if (!scheduler.isScheduled(kKey, watch.get())) {
            std::weak_ptr<Watch> seen = watch;
            scheduler.schedule(
                [seen](float) {
                    std::shared_ptr<Watch> w = seen.lock();
                    if (!w || !eng::Director::hasInstance()) return;
                    const std::string cut =
                        promptsOutOfFrame(eng::Director::getInstance()->getRunningScene());
                    // The same hint cut at the same edges is told once, however far it moves.
                    std::string kind;
                    for (std::size_t i = 0; i < cut.size(); ++i)
                        if (cut[i] == '(')
                            i = cut.find(')', i);
                        else
                            kind += cut[i];
                    if (!cut.empty() && w->reported.insert(kind).second)
                        w->news += (w->news.empty() ? "" : "; ") + cut;
                },
                watch.get(), 0, false, kKey);
        }
        std::string news = std::move(watch->news);
        watch->news.clear();
        return news.empty() ? "" : "a hint the player cannot see whole: " + news;
    };
}

std::vector<Check> all() {
    return {nodeLookups(), missingResources(), foodRecords(),   handOverPicture(),
            albumPhotos(), soundLoops(),       promptsInFrame()};
}

} // namespace GameChecks
