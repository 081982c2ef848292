#pragma once
// The automatic scheduling window "自动排课": the special requirement, the
// classes that take part, the same-day test switch, grouped scheduling of
// chosen subjects, and the run.

#include <QList>
#include <QTreeWidget>
#include <QWidget>

#include "scheduling/AutoRun.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace zu {

// The class tree; tells when a mouse button was released over it.
class ClassTree : public QTreeWidget {
  Q_OBJECT
 public:
  using QTreeWidget::QTreeWidget;
 signals:
  void released(const QPoint& pos);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

class SkedoForm4 : public QWidget, private RunReporter {
  Q_OBJECT
 public:
  SkedoForm4();

  // The options of a run as the controls give them now.
  AutoRunOptions RunOptions() const;

  QGroupBox* Frame1;
  QList<QRadioButton*> Option1;
  QCheckBox* Check1;  // 只排部分班级
  QCheckBox* Check2;  // 跳过同一天的课时检查
  QCheckBox* Check3;  // 分组排课
  QPushButton* Command1;
  QLabel* LabelTs;
  QProgressBar* ProgressBar1;
  QLabel* Label2;
  QList<QCheckBox*> CheckKm;
  QLabel* Label1;
  ClassTree* TreeView1;

  QList<qint16> ClassIncluded;
  qint16 GroupPanelHeight = 0;

  void FillClassTree();
  void CollectIncludedClasses();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void load();
  void setSize(int widthTwips, int heightTwips);
  void Option1_Click();
  void Check1_Click();
  void Check2_Click();
  void Check3_Click();
  void TreeView1_MouseUp(const QPoint& pos);
  void Command1_Click();

  void Status(const QString& text) override;
  void Log(const QString&) override {}
  void ShowProgress(bool visible) override;
  void Progress(int maximum, int value) override;
  void Pump() override;
  bool StopRequested() override { return false; }

  int widthTwips_ = 5775, heightTwips_ = 3765;
};

// Shows the window modeless and without owner, loading it when it is not
// open; the one instance.
SkedoForm4* ShowSkedoForm4();

}  // namespace zu
