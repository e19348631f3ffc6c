#pragma once

// Second base of the device ports: nothing but a virtual destructor.
class BNPort {
public:
    virtual ~BNPort() = default;
};
