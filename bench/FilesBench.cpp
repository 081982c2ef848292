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
#include <utility>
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

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Wall and CPU milliseconds of one call.
template <class F>
std::pair<double, double> timed(F f) {
  timespec c0, c1;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c0);
  const auto w0 = std::chrono::steady_clock::now();
  f();
  const auto w1 = std::chrono::steady_clock::now();
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c1);
  return {std::chrono::duration<double, std::milli>(w1 - w0).count(),
          (c1.tv_sec - c0.tv_sec) * 1e3 + (c1.tv_nsec - c0.tv_nsec) / 1e6};
}

struct Ratio {
  double wall = 0, cpu = 0;               // medians of the ratios of neighbouring calls
  double aWall = 0, bWall = 0, bCpu = 0;  // medians of the calls, milliseconds
};

// a against b, called in turn, so that a slower moment of the machine
// weighs on both.
template <class A, class B>
Ratio compare(A a, B b, int runs = 41) {
  std::vector<double> wall, cpu, aw, bw, bc;
  for (int i = 0; i < runs; ++i) {
    const auto [ta, ca] = timed(a);
    const auto [tb, cb] = timed(b);
    wall.push_back(ta / tb);
    cpu.push_back(ca / cb);
    aw.push_back(ta);
    bw.push_back(tb);
    bc.push_back(cb);
  }
  return {median(wall), median(cpu), median(aw), median(bw), median(bc)};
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
  const Ratio opened = compare(open, parse);
  std::vector<double> check;
  for (int i = 0; i < 21; ++i) check.push_back(timed([] { zu::CheckModel(); }).first);
  const Ratio saved = compare(save, open);
  std::printf(
      "open / bare parse: %.2fx wall, %.2fx cpu (open %.1f ms, parse %.1f ms; the model check "
      "alone %.1f ms)\n",
      opened.wall, opened.cpu, opened.aWall, opened.bWall, median(check));
  std::printf("save / open:       %.2fx wall, %.2fx cpu (save %.1f ms, open %.1f ms)\n", saved.wall,
              saved.cpu, saved.aWall, saved.bWall);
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
