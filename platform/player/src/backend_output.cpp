// The output of the backend the process picked.
#include "offline_backend.h"
#include "output.h"

namespace player {

std::unique_ptr<Output> CreateOutput(int mixRate) {
  return platform::internal::Offline() ? CreateOfflineOutput(mixRate) : CreateLiveOutput(mixRate);
}

}  // namespace player
