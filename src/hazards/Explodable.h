#pragma once
// What every hazard answers: the bomb, the clearing of obstacles and a helmet hit end it through explode().

namespace zv {

class Explodable {
public:
    virtual ~Explodable() = default;
    virtual void explode() = 0;
};

}  // namespace zv
