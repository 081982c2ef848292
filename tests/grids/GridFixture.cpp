/*
 * Builds the two-class school that the grid tests work on, puts a shown grid over it and plays the
 * mouse on that grid. SetUp makes the school but no grid, so a test calls Show before CentreOf,
 * Drag or Click. A test wanting other weeks calls MakeSchool again before Show. The grid's
 * PopupHook collects the names of popped-up menus in popups.
 */
#include "GridFixture.h"

#include <QMenu>
#include <QTest>

#include "mainwindow/Pickers.h"
#include "mainwindow/Registry.h"
#include "model/ChangeRecord.h"
#include "model/School.h"
#include "rules/LessonOps.h"
#include "support/TinySchool.h"

namespace zu::test {

QString at(int ban, int cell) { return M.Classes[ban].课表[cell].课程; }

void GridTest::MakeSchool(int weeks) {
  ResetSchool(5, 8, weeks);
  for (const QString& name : {QStringLiteral("1班"), QStringLiteral("2班")}) {
    const qint16 c = AddTinyClass(QStringLiteral("初一级"), name);
    AddTinySubject(c, QStringLiteral("语文"), QStringLiteral("张老师"), 5 * weeks);
    AddTinySubject(c, QStringLiteral("数学"), QStringLiteral("李老师"), 5 * weeks);
  }
  M.Classes[0].班名简 = QStringLiteral("1");
  M.Classes[0].年级名简 = QStringLiteral("初一");
  M.Classes[1].班名简 = QStringLiteral("2");
  M.Classes[1].年级名简 = QStringLiteral("初一");
}

void GridTest::SetUp() {
  SetFrontend(&fe);
  InstallLessonOperations();
  ResetInstalls();
  pickers::ResetPickers();
  ykKBGrid::OpenShowKB = nullptr;
  MakeSchool();
}

void GridTest::TearDown() {
  // The grid goes first, while the hooks, the change record and the frontend are still in place.
  grid.reset();
  pickers::ResetPickers();
  ResetInstalls();
  ChangeRecord().Clear();
  SetFrontend(nullptr);
}

void GridTest::Show(const QString& key) {
  grid = std::make_unique<ykKBGrid>();
  grid->resize(600, 400);  // 9000 × 6000 twips
  grid->show();
  QCoreApplication::processEvents();
  grid->PopupHook = [this](QMenu* m, const QPoint&) { popups << m->objectName(); };
  grid->SetczStr(key);
}

QPoint GridTest::CentreOf(const QWidget* w) const { return w->geometry().center(); }

void GridTest::Drag(QWidget* from, QPoint to, Qt::MouseButton button) {
  const QPoint start = from->rect().center();
  QTest::mousePress(from, button, {}, start);
  // Events sent to a widget carry that widget's own coordinates, so the grid point is converted;
  // it may well lie outside the source's rectangle.
  const QPoint local = from->mapFrom(grid.get(), to);
  QTest::mouseMove(from, (start + local) / 2);
  QTest::mouseMove(from, local);
  QTest::mouseRelease(from, button, {}, local);
}

void GridTest::Click(QWidget* w, Qt::MouseButton button) {
  QTest::mouseClick(w, button, {}, w->rect().center());
}

}  // namespace zu::test
