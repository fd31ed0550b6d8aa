#include "app/memory_bound.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "geometry/parallel_chunks.h"

namespace korvane {

namespace {

// A limit larger than this is no limit (cgroup v1 writes "no limit" as nearly 2^63).
constexpr std::uint64_t kNoLimitAbove = std::uint64_t{1} << 60;

std::uint64_t ReadLimitFile(const std::string& path) {
  std::ifstream file(path);
  std::string value;
  if (!(file >> value) || value == "max") return 0;
  try {
    const std::uint64_t bytes = std::stoull(value);
    return bytes >= kNoLimitAbove ? 0 : bytes;
  } catch (const std::exception&) {
    return 0;
  }
}

// The memory limit of the process's control group, under cgroup v2 or v1 as usually mounted;
// 0 when there is none or it cannot be told.
std::uint64_t ControlGroupLimit() {
  std::ifstream groups("/proc/self/cgroup");
  std::string line;
  std::uint64_t limit = 0;
  const auto take = [&limit](std::uint64_t found) {
    if (found != 0) limit = limit == 0 ? found : std::min(limit, found);
  };
  while (std::getline(groups, line)) {
    const std::size_t first = line.find(':');
    const std::size_t second = line.find(':', first + 1);
    if (first == std::string::npos || second == std::string::npos) continue;
    const std::string controllers = line.substr(first + 1, second - first - 1);
    const std::string path = line.substr(second + 1);
    if (controllers.empty()) take(ReadLimitFile("/sys/fs/cgroup" + path + "/memory.max"));
    if (controllers.find("memory") != std::string::npos)
      take(ReadLimitFile("/sys/fs/cgroup/memory" + path + "/memory.limit_in_bytes"));
  }
  return limit;
}

}  // namespace

bool IsSanitizerBuild() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return true;
#else
  return false;
#endif
#else
  return false;
#endif
}

std::uint64_t ChooseAddressSpaceBound(const MemoryFacts& facts) {
  std::uint64_t memory = facts.physicalBytes;
  if (facts.controlGroupLimitBytes != 0)
    memory =
        memory == 0 ? facts.controlGroupLimitBytes : std::min(memory, facts.controlGroupLimitBytes);
  if (memory == 0) return facts.addressSpaceLimitBytes;
  const std::uint64_t bound = memory / 100 * kBoundPercentOfMemory + kReservedBytesForProgram +
                              std::uint64_t{std::max(facts.threads, 1u)} * kReservedBytesPerThread;
  return facts.addressSpaceLimitBytes == 0 ? bound : std::min(bound, facts.addressSpaceLimitBytes);
}

void ApplyMemoryBound() {
  if (IsSanitizerBuild()) return;
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0) return;
  MemoryFacts facts;
  const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
  if (pages > 0 && pageSize > 0)
    facts.physicalBytes = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
  facts.controlGroupLimitBytes = ControlGroupLimit();
  facts.addressSpaceLimitBytes = limit.rlim_cur == RLIM_INFINITY ? 0 : limit.rlim_cur;
  facts.threads = MachineThreadCount();
  const std::uint64_t bound = ChooseAddressSpaceBound(facts);
  if (bound == 0 || (limit.rlim_cur != RLIM_INFINITY && bound >= limit.rlim_cur)) return;
  limit.rlim_cur = bound;
  setrlimit(RLIMIT_AS, &limit);
}

}  // namespace korvane
