#pragma once
// The rule of the track the tests check the generator against, written out on its own rather than
// taken from the generator.

namespace zv::test {

// The successors a walkable brick of line n - 1 can reach on line n (odd lines sit half a slot to the
// right of even ones).
inline bool reachable(int n, int fromSlot, int toSlot) {
    if (n % 2 != 0) return toSlot == fromSlot || toSlot == fromSlot + 1;
    return toSlot == fromSlot - 1 || toSlot == fromSlot;
}

}  // namespace zv::test
