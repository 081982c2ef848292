#pragma once
// The slot grids: one label per weekly slot (period × 上课天数 + day) under
// day and period headers. SlotGridDialog lays them out; selectTsSJ marks
// slots on and off (its two uses, the slot dialog and the combined-class
// times, are two kinds of the same window).

#include <QDialog>
#include <QList>
#include <QStringList>

class QLabel;
class QMenu;
class QPushButton;
class QFrame;
class QWidget;

namespace zu {

class SlotGridDialog : public QDialog {
  Q_OBJECT
 public:
  // Exchange text: in before showing; the edited one after "确定", else as
  // given.
  QString TsString;

  QStringList entries;  // one per slot
  QList<int> targets;   // what the next menu command acts on
  QList<QLabel*> LabTS, LabJS, LabXQ;
  QWidget* Picture1 = nullptr;
  QPushButton* Command1 = nullptr;  // 确定
  QPushButton* Command2 = nullptr;  // 取消
  QMenu* Menu_R = nullptr;

  int days() const { return D; }
  int periods() const { return P; }
  // Slots of a period row and of a day column.
  QList<int> RowSlots(int p) const;
  QList<int> ColumnSlots(int d) const;
  void Accept();

 protected:
  struct Layout {
    int headerY, line2Y, line1Y, labW, labH, panelGap;
    bool innerLine;
  };
  SlotGridDialog(QWidget* owner, const QString& ts, const Layout& layout);
  // Builds the grid; the panel is filled by the subclass first.
  void DrawGrid();
  virtual void ShowSlot(int s) = 0;
  // Mouse release on a slot label (kind 0), a period header (1) or a day
  // header (2).
  virtual void Released(int kind, int index, Qt::MouseButton button, const QPoint& global) = 0;
  virtual void Hovered(int) {}
  bool eventFilter(QObject* o, QEvent* e) override;
  QLabel* headerLabel(const QString& text);

  int D = 0, P = 0;
  Layout layout_;
  QList<QFrame*> lines_;
};

class selectTsSJ : public SlotGridDialog {
  Q_OBJECT
 public:
  enum class Kind { SJ, HB };
  // `goORca` the mark of a marked slot ("" = "×").
  selectTsSJ(QWidget* owner, Kind kind, const QString& ts, const QString& goORca);

  QString goORca;
  QLabel* Label2 = nullptr;
  QAction* Menu_R_Yes = nullptr;
  QAction* Menu_R_No = nullptr;

  void Released(int kind, int index, Qt::MouseButton button, const QPoint& global) override;

 protected:
  void ShowSlot(int s) override;

 private:
  void toggle(const QList<int>& cells);
  void setAll(const QString& value);
};

// Runs the window modally: the edited text after "确定", else `ts`. An empty
// caption keeps "不能上课的特殊安排".
QString RunSlotMask(QWidget* owner, selectTsSJ::Kind kind, const QString& caption,
                    const QString& ts, const QString& goORca);

}  // namespace zu
