#pragma once
// The summary of a run that is over, as the achievements and analytics receive it: the mode's name and
// the run's end statistics by name ("time", "diamonds", "deathCause", "score", ...).

#include "platform/core/Json.h"

#include <string>

namespace zv {

struct EndGameEvent {
    // GameModel::getGameModeName() of the run.
    std::string gameModeName;
    // An object of texts, integers and bools, in the order the keys were added.
    OrderedJson data = OrderedJson::object();

    const std::string& getGameModeName() const { return gameModeName; }
    const OrderedJson& getData() const { return data; }
};

}  // namespace zv
