/*
 * Gives each pickup kind its enumerator's spelling as constant text.
 */
#include "run/LineConfig.h"

namespace zv {

const char* pickupName(Pickups p) {
    switch (p) {
        case Pickups::none: return "none";
        case Pickups::diamond: return "diamond";
        case Pickups::zoom: return "zoom";
        case Pickups::bomb: return "bomb";
        case Pickups::magnet: return "magnet";
        case Pickups::diamondRush: return "diamondRush";
        case Pickups::hat: return "hat";
    }
    // Reached only by a value outside the enum, such as 7.
    return "none";
}

}  // namespace zv
