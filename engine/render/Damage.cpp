#include "engine/render/Damage.h"

#include "engine/render/PageFold.h"

#include <algorithm>
#include <utility>

namespace eng {

namespace {

using Command = DrawList::Command;

// Drawing two boxes as one costs the pixels between them; drawing them apart costs a pass over
// the frame's commands more. Worth it when the union adds little.
bool worthMerging(const PixelBox& a, const PixelBox& b) {
    if (a.intersects(b)) return true;
    const std::int64_t apart = a.area() + b.area();
    return a.unite(b).area() <= apart + std::max<std::int64_t>(64 * 64, apart / 4);
}

// The commands of [first, last) at their own level (each with what it holds).
void levelOf(const DrawList& list, std::uint32_t first, std::uint32_t last, std::vector<std::uint32_t>& out) {
    out.clear();
    for (std::uint32_t i = first; i < last; i = list.commands()[i].end)
        out.push_back(i);
}

// Compares two lists level by level. Commands of equal keys are matched in order (those both
// lists start and end with, then those whose key each level holds once, in the longest run of
// them in the same order, then those at the same place between two matches); what is left
// changed. A clip left over at the same place in both is compared within.
class Comparison {
public:
    Comparison(const DrawList& before, const DrawList& now, Damage& out) : _a(before), _b(now), _out(out) {}

    void range(std::uint32_t aFirst, std::uint32_t aLast, std::uint32_t bFirst, std::uint32_t bLast,
               const PixelBox& limit) {
        if (limit.empty()) return;
        std::vector<std::uint32_t> ia, ib;
        levelOf(_a, aFirst, aLast, ia);
        levelOf(_b, bFirst, bLast, ib);
        if (turnStartsOrEnds(ia, aFirst, aLast, ib, bFirst, bLast, limit)) return;
        std::size_t i0 = 0, j0 = 0, i1 = ia.size(), j1 = ib.size();
        while (i0 < i1 && j0 < j1 && keyA(ia[i0]) == keyB(ib[j0]))
            ++i0, ++j0;
        while (i0 < i1 && j0 < j1 && keyA(ia[i1 - 1]) == keyB(ib[j1 - 1]))
            --i1, --j1;
        if (i0 == i1 || j0 == j1) return gap(ia, i0, i1, ib, j0, j1, limit);
        // Between the anchors (keys held once on both sides, matched in order), the gaps.
        std::size_t ai = i0, bj = j0;
        for (const auto& [i, j] : anchors(ia, i0, i1, ib, j0, j1)) {
            gap(ia, ai, i, ib, bj, j, limit);
            ai = i + 1, bj = j + 1;
        }
        gap(ia, ai, i1, ib, bj, j1, limit);
    }

private:
    std::uint64_t keyA(std::uint32_t i) const { return _a.commands()[i].key; }
    std::uint64_t keyB(std::uint32_t j) const { return _b.commands()[j].key; }
    void changed(const Command& c, const PixelBox& limit) { _out.add(c.bounds.intersect(limit)); }

    // The positions (in ia, ib) of the keys that each side's [i0, i1), [j0, j1) holds once, the
    // longest run of them in the same order on both sides.
    static std::vector<std::pair<std::size_t, std::size_t>>
    anchorsOf(std::vector<std::pair<std::uint64_t, std::size_t>> a,
              std::vector<std::pair<std::uint64_t, std::size_t>> b) {
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        auto once = [](const auto& v, std::size_t k) {
            return (k == 0 || v[k - 1].first != v[k].first) &&
                   (k + 1 == v.size() || v[k + 1].first != v[k].first);
        };
        std::vector<std::pair<std::size_t, std::size_t>> common;
        for (std::size_t p = 0, q = 0; p < a.size() && q < b.size();) {
            if (a[p].first < b[q].first) {
                ++p;
            } else if (b[q].first < a[p].first) {
                ++q;
            } else {
                if (once(a, p) && once(b, q)) common.emplace_back(a[p].second, b[q].second);
                const std::uint64_t key = a[p].first;
                while (p < a.size() && a[p].first == key)
                    ++p;
                while (q < b.size() && b[q].first == key)
                    ++q;
            }
        }
        std::sort(common.begin(), common.end());
        // The longest run increasing on the second side too: patience sorting.
        std::vector<std::size_t> tails, previous(common.size());
        for (std::size_t k = 0; k < common.size(); ++k) {
            const auto at =
                std::lower_bound(tails.begin(), tails.end(), common[k].second,
                                 [&](std::size_t t, std::size_t j) { return common[t].second < j; });
            previous[k] = at == tails.begin() ? k : *(at - 1);
            if (at == tails.end())
                tails.push_back(k);
            else
                *at = k;
        }
        std::vector<std::pair<std::size_t, std::size_t>> run;
        if (tails.empty()) return run;
        for (std::size_t k = tails.back();; k = previous[k]) {
            run.push_back(common[k]);
            if (previous[k] == k) break;
        }
        std::reverse(run.begin(), run.end());
        return run;
    }

    std::vector<std::pair<std::size_t, std::size_t>> anchors(const std::vector<std::uint32_t>& ia,
                                                             std::size_t i0, std::size_t i1,
                                                             const std::vector<std::uint32_t>& ib,
                                                             std::size_t j0, std::size_t j1) const {
        std::vector<std::pair<std::uint64_t, std::size_t>> a, b;
        for (std::size_t i = i0; i < i1; ++i)
            a.emplace_back(keyA(ia[i]), i);
        for (std::size_t j = j0; j < j1; ++j)
            b.emplace_back(keyB(ib[j]), j);
        return anchorsOf(std::move(a), std::move(b));
    }

    // Commands between two matches: those of equal keys at the start and the end match; the
    // rest changed, but for two runs of the same length, compared place by place.
    void gap(const std::vector<std::uint32_t>& ia, std::size_t i0, std::size_t i1,
             const std::vector<std::uint32_t>& ib, std::size_t j0, std::size_t j1, const PixelBox& limit) {
        while (i0 < i1 && j0 < j1 && keyA(ia[i0]) == keyB(ib[j0]))
            ++i0, ++j0;
        while (i0 < i1 && j0 < j1 && keyA(ia[i1 - 1]) == keyB(ib[j1 - 1]))
            --i1, --j1;
        if (i1 - i0 == j1 - j0) {
            for (; i0 < i1; ++i0, ++j0)
                if (keyA(ia[i0]) != keyB(ib[j0])) pair(ia[i0], ib[j0], limit);
            return;
        }
        for (; i0 < i1; ++i0)
            changed(_a.commands()[ia[i0]], limit);
        for (; j0 < j1; ++j0)
            changed(_b.commands()[ib[j0]], limit);
    }

    static bool isPageTurn(const DrawList& list, const std::vector<std::uint32_t>& level) {
        return level.size() == 1 && list.commands()[level[0]].kind == DrawList::Kind::PageTurn;
    }
    static bool hasPageTurn(const DrawList& list, const std::vector<std::uint32_t>& level) {
        for (std::uint32_t i : level)
            if (list.commands()[i].kind == DrawList::Kind::PageTurn) return true;
        return false;
    }

    // A page that starts turning shows what was drawn before as its page, and one that ends shows
    // what lies beneath as what is drawn now: compared as such, with the fold's change from lying
    // flat or to turned away.
    bool turnStartsOrEnds(const std::vector<std::uint32_t>& ia, std::uint32_t aFirst, std::uint32_t aLast,
                          const std::vector<std::uint32_t>& ib, std::uint32_t bFirst, std::uint32_t bLast,
                          const PixelBox& limit) {
        const PixelBox& frame = _b.frame();
        const float scale = std::max(1.0f, _b.getPixelScale());
        if (isPageTurn(_b, ib) && !hasPageTurn(_a, ia)) {
            const Command& turn = _b.commands()[ib[0]];
            const bool pageChanged = _a.keyOf(aFirst, aLast) != _b.keyOf(ib[0] + 1, turn.split);
            range(aFirst, aLast, ib[0] + 1, turn.split, limit);
            PageFold::addChange(0, turn.value, frame.x1, frame.y1, scale, pageChanged, limit, _out);
            return true;
        }
        if (isPageTurn(_a, ia) && !hasPageTurn(_b, ib)) {
            const Command& turn = _a.commands()[ia[0]];
            range(turn.split, turn.end, bFirst, bLast, limit);
            PageFold::addChange(turn.value, 1, frame.x1, frame.y1, scale, false, limit, _out);
            return true;
        }
        return false;
    }

    // Two page turns: the page's changes show where they are (and through the flaps), those of
    // what lies beneath where the page has turned away, and the fold's own change where it moved.
    void pageTurns(std::uint32_t i, std::uint32_t j, const PixelBox& limit) {
        const Command& a = _a.commands()[i];
        const Command& b = _b.commands()[j];
        const PixelBox& frame = _b.frame();
        const float scale = std::max(1.0f, _b.getPixelScale());
        const bool pageChanged = _a.keyOf(i + 1, a.split) != _b.keyOf(j + 1, b.split);
        if (pageChanged) range(i + 1, a.split, j + 1, b.split, limit);
        if (_a.keyOf(a.split, a.end) != _b.keyOf(b.split, b.end)) {
            const PixelBox away = PageFold(a.value, frame.x1, frame.y1, scale)
                                      .turnedAway()
                                      .unite(PageFold(b.value, frame.x1, frame.y1, scale).turnedAway());
            range(a.split, a.end, b.split, b.end, limit.intersect(away));
        }
        PageFold::addChange(a.value, b.value, frame.x1, frame.y1, scale, pageChanged, limit, _out);
    }

    // Two commands at the same place that differ.
    void pair(std::uint32_t i, std::uint32_t j, const PixelBox& limit) {
        const Command& a = _a.commands()[i];
        const Command& b = _b.commands()[j];
        if (a.kind == DrawList::Kind::PageTurn && b.kind == DrawList::Kind::PageTurn)
            return pageTurns(i, j, limit);
        if (a.kind == DrawList::Kind::Clip && b.kind == DrawList::Kind::Clip && a.inverted == b.inverted &&
            a.value == b.value) {
            // A change of the stencil shows only where there is content; a change of the content
            // only where the stencil lets it show (inverted: anywhere).
            range(i + 1, a.split, j + 1, b.split, limit.intersect(a.content.unite(b.content)));
            range(a.split, a.end, b.split, b.end,
                  a.inverted ? limit : limit.intersect(a.stencil.unite(b.stencil)));
            return;
        }
        changed(a, limit);
        changed(b, limit);
    }

    const DrawList& _a;
    const DrawList& _b;
    Damage& _out;
};

} // namespace

void Damage::add(const PixelBox& added) {
    if (added.empty()) return;
    PixelBox box = added;
    for (std::size_t i = 0; i < _boxes.size();) {
        if (!worthMerging(_boxes[i], box)) {
            ++i;
            continue;
        }
        box = box.unite(_boxes[i]);
        _boxes.erase(_boxes.begin() + std::ptrdiff_t(i));
        i = 0; // the larger box may now meet one passed over
    }
    _boxes.push_back(box);
    if (_boxes.size() <= kMaxBoxes) return;
    // Too many: the two whose union adds the fewest pixels become one.
    std::size_t bestI = 0, bestJ = 1;
    std::int64_t best = -1;
    for (std::size_t i = 0; i < _boxes.size(); ++i)
        for (std::size_t j = i + 1; j < _boxes.size(); ++j) {
            const std::int64_t cost = _boxes[i].unite(_boxes[j]).area() - _boxes[i].area() - _boxes[j].area();
            if (best < 0 || cost < best) best = cost, bestI = i, bestJ = j;
        }
    const PixelBox merged = _boxes[bestI].unite(_boxes[bestJ]);
    _boxes.erase(_boxes.begin() + std::ptrdiff_t(bestJ));
    _boxes.erase(_boxes.begin() + std::ptrdiff_t(bestI));
    add(merged);
}

PixelBox Damage::bounds() const {
    PixelBox all;
    for (const PixelBox& b : _boxes)
        all = all.unite(b);
    return all;
}

std::int64_t Damage::area() const {
    std::int64_t sum = 0;
    for (const PixelBox& b : _boxes)
        sum += b.area();
    return sum;
}

void Damage::compare(const DrawList& before, std::uint32_t beforeFirst, std::uint32_t beforeLast,
                     const DrawList& now, std::uint32_t nowFirst, std::uint32_t nowLast,
                     const PixelBox& frame) {
    Comparison(before, now, *this).range(beforeFirst, beforeLast, nowFirst, nowLast, frame);
}

} // namespace eng
