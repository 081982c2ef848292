// Saving and opening the XML timetable file of a 120-class two-week school,
// beside a bare parse of the same file for comparison.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <pugixml.hpp>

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
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);  // the program folder is asked for
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
