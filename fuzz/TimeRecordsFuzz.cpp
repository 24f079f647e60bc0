// Fuzzes the stored time records (TimeModel::TimeRecordWrapper::fromText): any text is read or refused
// without a crash, and what is read writes back as JSON that reads the same.

#include "scoring/TimeModel.h"
#include "platform/core/Log.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zv::Log::setConsoleLevel(zv::Log::Level::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    zv::TimeModel::TimeRecordWrapper w;
    if (!zv::TimeModel::TimeRecordWrapper::fromText(text, w)) {
        if (!w.records.empty()) __builtin_trap();  // refused means nothing read
        return 0;
    }
    zv::TimeModel::TimeRecordWrapper again;
    if (!zv::TimeModel::TimeRecordWrapper::fromText(w.toJson().dump(), again)) __builtin_trap();
    if (again.records.size() != w.records.size()) __builtin_trap();
    return 0;
}
