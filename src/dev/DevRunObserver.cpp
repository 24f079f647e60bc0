#include "dev/DevRunObserver.h"

#include "dev/RunReport.h"
#include "dev/TrackDump.h"
#include "platform/services/App.h"
#include "run/AttractMode.h"

namespace zv {

// The demonstration runs behind the main menu are nobody's: the dump and the report's runs leave them out,
// so that what they hold is what was played.
void DevRunObserver::runStarted() {
    if (!AttractMode::active) TrackDump::instance().beginRun();
}

void DevRunObserver::lineGenerated(const LineConfig& line, int32_t level, const char* hazard) {
    if (!AttractMode::active) TrackDump::instance().write(line, level, hazard);
}

void DevRunObserver::frame(int32_t line) { RunReport::instance().noteFrame(line); }

void DevRunObserver::runEnded(int32_t score, int32_t line, float runTime) {
    if (!AttractMode::active) RunReport::instance().recordRun(score, line, runTime);
}

namespace {
// Registered before main runs, as the tools it feeds are there from the start (and in every test).
struct Registration {
    DevRunObserver observer;
    Registration() { App::services().add<RunObserver>(observer, {}, Services::Lifetime::Session); }
    ~Registration() { App::services().remove<RunObserver>(observer); }
} registration;
}  // namespace

}  // namespace zv
