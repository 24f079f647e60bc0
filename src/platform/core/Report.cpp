/*
 * Collects named callbacks that each edit the JSON report, and reduces series of samples to a few
 * rounded figures. Callbacks run in the order they were added, so a later one sees what earlier
 * ones wrote.
 */
#include "platform/core/Report.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>

namespace zv::Report {
namespace {
std::vector<std::pair<std::string, std::function<void(Json&)>>>& contributors() {
    static std::vector<std::pair<std::string, std::function<void(Json&)>>> c;
    return c;
}
}  // namespace

void addContributor(std::string name, std::function<void(Json&)> fn) {
    // Keeps one entry per name: adding a name again replaces its callback and moves it to the end.
    removeContributor(name);
    contributors().emplace_back(std::move(name), std::move(fn));
}
void removeContributor(const std::string& name) {
    std::erase_if(contributors(), [&](auto& p) { return p.first == name; });
}
void clearContributors() { contributors().clear(); }
void contribute(Json& report) {
    for (auto& [n, fn] : contributors()) fn(report);
}

Json summarize(std::vector<float> s) {
    if (s.empty()) return Json{{"median", 0}, {"p99", 0}, {"max", 0}};
    std::sort(s.begin(), s.end());
    // Nearest rank, without interpolation: for 150 samples, 0.99 gives ceil(148.5) = 149, so index
    // 148; the median of four samples is the second.
    auto at = [&](double q) {
        size_t i = static_cast<size_t>(std::ceil(q * static_cast<double>(s.size()))) ;
        return s[std::min(s.size() - 1, i > 0 ? i - 1 : 0)];
    };
    // One decimal: 16.67 becomes 16.7.
    auto round1 = [](float v) { return std::round(static_cast<double>(v) * 10.0) / 10.0; };
    return Json{{"median", round1(at(0.5))}, {"p99", round1(at(0.99))}, {"max", round1(s.back())}};
}

long peakRssKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // Linux already gives this figure in KiB.
    return u.ru_maxrss;
}

}  // namespace zv::Report
