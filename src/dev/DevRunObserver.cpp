#include "dev/DevRunObserver.h"

#include "dev/RunReport.h"
#include "dev/TrackDump.h"
#include "platform/services/App.h"

namespace zv {

void DevRunObserver::runStarted() { TrackDump::instance().beginRun(); }

void DevRunObserver::lineGenerated(const LineConfig& line, int32_t level, const char* hazard) {
    TrackDump::instance().write(line, level, hazard);
}

void DevRunObserver::frame(int32_t line) { RunReport::instance().noteFrame(line); }

void DevRunObserver::runEnded(int32_t score, int32_t line, float runTime) {
    RunReport::instance().recordRun(score, line, runTime);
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
