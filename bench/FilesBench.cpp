// Saving and opening the XML timetable file of a 120-class two-week school,
// beside a bare parse of the same file for comparison.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <pugixml.hpp>
#include <vector>

#include "LargeSchool.h"
#include "files/UserSet.h"
#include "files/XmlTimetable.h"
#include "model/School.h"
#include "operations/ModelCheck.h"

namespace {

struct Fixture {
  QTemporaryDir dir;
  QString path;
  Fixture() {
    zu::SetUserSetPath(dir.filePath(QStringLiteral("userset.xml")));
    zu::bench::BuildLargeSchool(120, 5, 8, 2);
    path = dir.filePath(QStringLiteral("large.ykb"));
    zu::CloseXML(path);
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_SaveXml(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) benchmark::DoNotOptimize(zu::CloseXML(f.path));
  state.counters["bytes"] = double(QFile(f.path).size());
}

void BM_OpenXml(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) benchmark::DoNotOptimize(zu::OpenXML(f.path));
  state.counters["classes"] = double(zu::M.Classes.size());
  state.counters["teachers"] = double(zu::M.Teachers.size());
}

void BM_BarePugixmlParse(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    QFile file(f.path);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    pugi::xml_document doc;
    benchmark::DoNotOptimize(doc.load_buffer(bytes.constData(), size_t(bytes.size())));
  }
}

// The repair that ends every open, on the school as read.
void BM_CheckModel(benchmark::State& state) {
  fixture();
  for (auto _ : state) benchmark::DoNotOptimize(zu::CheckModel());
}

void BM_BuildDocument(benchmark::State& state) {
  fixture();
  for (auto _ : state) benchmark::DoNotOptimize(zu::TimetableDocument());
}

}  // namespace

BENCHMARK(BM_SaveXml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenXml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarePugixmlParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckModel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildDocument)->Unit(benchmark::kMillisecond);
namespace {

struct Times {
  double wall = 0, cpu = 0;  // milliseconds, medians
};

template <class F>
Times measure(F f, int runs = 21) {
  std::vector<double> wall, cpu;
  f();  // warm
  for (int i = 0; i < runs; ++i) {
    timespec c0, c1;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c0);
    const auto w0 = std::chrono::steady_clock::now();
    f();
    const auto w1 = std::chrono::steady_clock::now();
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c1);
    wall.push_back(std::chrono::duration<double, std::milli>(w1 - w0).count());
    cpu.push_back((c1.tv_sec - c0.tv_sec) * 1e3 + (c1.tv_nsec - c0.tv_nsec) / 1e6);
  }
  auto median = [](std::vector<double>& v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  return {median(wall), median(cpu)};
}

// The open against a bare parse of the same file, the save against the
// open, in this warm process.
void printRatios() {
  Fixture& f = fixture();
  auto parse = [&] {
    QFile file(f.path);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    pugi::xml_document doc;
    doc.load_buffer(bytes.constData(), size_t(bytes.size()));
  };
  auto open = [&] { zu::OpenXML(f.path); };
  auto save = [&] { zu::CloseXML(f.path); };
  // Every path once before anything is timed.
  for (int i = 0; i < 3; ++i) {
    save();
    open();
    parse();
  }
  const Times parsed = measure(parse);
  const Times opened = measure(open);
  const Times check = measure([] { zu::CheckModel(); });
  const Times saved = measure(save);
  std::printf(
      "open / bare parse: %.1fx wall, %.1fx cpu (open %.1f ms, parse %.1f ms; the model check "
      "alone %.1f ms)\n",
      opened.wall / parsed.wall, opened.cpu / parsed.cpu, opened.wall, parsed.wall, check.wall);
  std::printf("save / open:       %.1fx wall, %.1fx cpu (save %.1f ms, %.1f ms cpu)\n",
              saved.wall / opened.wall, saved.cpu / opened.cpu, saved.wall, saved.cpu);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);  // the program folder is asked for
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printRatios();
  return 0;
}
