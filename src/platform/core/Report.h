#pragma once
// The headless report: a JSON summary written at exit (--report FILE). The platform fills the frame and
// memory figures; game subsystems add their own sections through contributors.

#include "platform/core/Json.h"

#include <functional>
#include <string>
#include <vector>

namespace zv::Report {

// A contributor adds or changes members of the report when it is written.
void addContributor(std::string name, std::function<void(Json& report)> fn);
void removeContributor(const std::string& name);
void clearContributors();
// Runs every contributor over report.
void contribute(Json& report);

// {"median", "p99", "max"} of a series (in its own unit); zeros for an empty series.
Json summarize(std::vector<float> samples);
// Peak resident memory of this process in KiB.
long peakRssKb();

}  // namespace zv::Report
