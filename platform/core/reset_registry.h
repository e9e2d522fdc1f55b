#pragma once
#include <functional>
#include <string>
#include <vector>

namespace core {

// Process-wide state of the modules (their singletons) that must start afresh when the
// whole program is started again in the same process, as the test harness does between
// two runs. This is the one home for those resets: every engine singleton and static
// (tween engine, classic layer, mixer, shared sound manager, loaders, network, the
// application's own statics) registers here; only the core services every module stands on
// (frame loop, virtual clock, input, random source, runtime) are reset after them, by
// host::resetProcessState(). A module registers its reset once, typically when its
// singleton is first made:
//
//     Stage& Stage::instance() {
//         static Stage stage;
//         static const int resetId = core::ResetRegistry::add("gpu stage", [] { stage.reset(); });
//         return stage;
//     }
//
// A reset must be safe to run twice in a row and when the module was never used: the test
// harness runs every reset once while the host and its output still exist (so that
// textures, sounds and the like can be released properly), then shuts the host down and
// runs host::resetProcessState(), which runs them again before it resets the core services
// and the host themselves.
class ResetRegistry {
  public:
    using Reset = std::function<void()>;

    // Returns an id for remove().
    static int add(std::string name, Reset reset);
    static void remove(int id);
    // Runs every registered reset, the most recently added first (modules added later
    // may depend on earlier ones). They stay registered for the next time.
    static void resetAll();
    static std::vector<std::string> names();
};

}  // namespace core
