#pragma once
// Where the daily reward's clock comes from: --time-server URL stores the world-time service's
// address as a preference ("local" forgets it), and the stored address serves later launches. A
// headless run always takes the simulated clock and never reaches the network.

namespace brisal {

struct CommandLine;

void ApplyTimeServerSetting(const CommandLine& cl, bool headless);

}  // namespace brisal
