// SPDX-License-Identifier: GPL-3.0-or-later
// The clock the trial generator reseeds from.
#pragma once

namespace tolvane {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since local midnight, with their fraction.
    virtual double SecondsSinceMidnight() = 0;
};

class SystemClock final : public Clock {
public:
    double SecondsSinceMidnight() override;
};

}  // namespace tolvane
