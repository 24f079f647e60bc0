#pragma once
// A near miss: the square passed through a hazard's warning zone (a trigger on the hazard's own object)
// during a run. Shows the sparkle; the caller counts it towards its mission.

namespace zv {

class GameObject;
struct Contact;

namespace NearMiss {

// True, after the sparkle, when contact is the square entering zoneOwner's own zone while the run is on
// and the hazard is still whole.
bool report(const GameObject& zoneOwner, const Contact& contact, bool hazardDestroyed);

}  // namespace NearMiss
}  // namespace zv
