#include "game/RunBookkeeping.h"

#include "analytics/AnalyticsManager.h"
#include "input/InputController.h"
#include "platform/scene/Services.h"
#include "platform/services/App.h"
#include "run/GameModel.h"
#include "square/LookNames.h"
#include "square/SquareController.h"

namespace zv {

void RunBookkeeping::attach(ObjectHandle owner, bool devBuild) {
    // Analytics outlives the scene; the scene's content says which build this is, at every load.
    if (auto* analytics = App::services().find<AnalyticsManager>()) analytics->setDevBuild(devBuild);
    events_.diamondsSpent.subscribe(owner, [](DiamondsModel::Sink sink, int32_t amount) {
        if (auto* analytics = App::services().find<AnalyticsManager>()) analytics->handleDiamondSink(amount, sink);
    });
}

Json RunBookkeeping::startGameData(const SquareController* square) {
    LookNames looks;
    looks.load();
    const InputController* input = findService<InputController>();
    const bool helmet = square && square->isWearingShield();
    return Json{
        {"character", looks.selectedRawName(LookNames::Kind::Character)},
        {"trail", looks.selectedRawName(LookNames::Kind::Trail)},
        {"game_mode", GameModel::getGameModeName()},
        {"control_method", input && input->isTapMode() ? "tap" : "swipe"},
        {"shield", helmet ? looks.selectedRawName(LookNames::Kind::Shield) : std::string("none")},
    };
}

void RunBookkeeping::handleStartGameEvent(const SquareController* square) {
    // A development build's event is dropped by analytics itself, which knows the build.
    if (auto* analytics = App::services().find<AnalyticsManager>()) analytics->handleStartGameEvent(startGameData(square));
    switch (GameModel::gameMode) {
        case GameModel::GameMode::Normal: events_.playCounted.emit(RunEvents::PlayCount::Adventure); break;
        case GameModel::GameMode::Hard: events_.playCounted.emit(RunEvents::PlayCount::Hero); break;
        case GameModel::GameMode::TimeAttack: events_.playCounted.emit(RunEvents::PlayCount::Race); break;
        case GameModel::GameMode::Undefined: break;
    }
}

}  // namespace zv
