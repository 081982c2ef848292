#pragma once
// Large schools for benchmarks, built through the school data operations
// and the lesson operations: grades of twelve classes, ten subjects per
// class, each teacher teaching one subject in two classes, every cell of
// every week filled, some lessons locked and some requirement codes set.

namespace zu::bench {

// Replaces the school in memory with one of `classes` classes, `days` days,
// `periods` periods and `weeks` weeks per cycle.
void BuildLargeSchool(int classes, int days = 5, int periods = 8, int weeks = 2);

}  // namespace zu::bench
