// The product-analytics service's answer to a batch: its status, its Retry-After header and
// the body of a refusal (400), judged as the delivery worker judges them.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/analytics/ProductAnalyticsFormat.h"
#include "engine/analytics/ProductAnalyticsRefusal.h"
#include "engine/analytics/RetryAfter.h"

namespace {

// A clock fixed for the run, so an input always gets the same wait.
constexpr std::time_t kNow = 1766445000;

[[noreturn]] void Stop(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const engine::DeliveryTarget target{"http://127.0.0.1:1/batch", "project-key-0123", ""};
  engine::PostResult result;
  result.status = input.ConsumeBool() ? 400 : input.ConsumeIntegralInRange<long>(100, 599);
  result.outcome = engine::OutcomeOfStatus(result.status);
  result.problem = "HTTP " + std::to_string(result.status);
  result.retryAfter = engine::ParseRetryAfter(input.ConsumeRandomLengthString(64), kNow);
  const std::size_t events = input.ConsumeIntegralInRange<std::size_t>(1, 100);
  result.answer = input.ConsumeRemainingBytesAsString();

  engine::ReadProductAnalyticsRefusal(result.answer);
  const engine::WireVerdict verdict =
      engine::ProductAnalyticsFormat().Judge(target, result, events);
  for (const auto& [index, why] : verdict.refused) {
    if (index >= events) Stop("refused an event outside the batch: " + std::to_string(index));
    if (why.find(target.key) != std::string::npos) Stop("a reason carries the key: " + why);
  }
  if (verdict.problem.find(target.key) != std::string::npos)
    Stop("the problem line carries the key: " + verdict.problem);
  if (verdict.retryAfter && verdict.retryAfter->count() < 0) Stop("a wait before now");
  return 0;
}
