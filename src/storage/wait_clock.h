#pragma once
// The clock a writing thread keeps its flushes to, and its wait for work or for the next flush. A
// port, so that the writer's timing can be driven by a clock the caller moves.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace kestrova {

class WaitClock {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  virtual ~WaitClock() = default;
  virtual TimePoint Now() = 0;
  // Blocks on `wake`, with `lock` held around each look at `ready`, until `ready` holds or the
  // clock has reached `deadline`.
  virtual void WaitUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& lock,
                         TimePoint deadline, const std::function<bool()>& ready) = 0;
};

// The system's steady clock; shared, it keeps no state.
WaitClock& SteadyWaitClock();

}  // namespace kestrova
