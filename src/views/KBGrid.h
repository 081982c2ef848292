#pragma once
// The classic timetable grid of one class or one teacher: the ruled week
// with its headers, one drawn label per cell shown, the course list of a
// class with what is left to place, the view, week, lock, print and batch
// buttons, drag and drop of lessons and courses, and the right-click menu.
// Positions are kept in twips, as the layout is drawn in them.

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

#include "mainwindow/PaneHost.h"
#include "model/ShownRecord.h"
#include "views/KBGridTexts.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QScrollBar;

namespace zu {

class JBLabel;

class KBGrid : public QWidget, public RenumberFollower {
  Q_OBJECT
 public:
  explicit KBGrid(QWidget* parent = nullptr);

  // Set by the host before ReWrite.
  qint16 Tea = 0;
  qint16 Ban = 0;
  qint16 DispZou = 0;
  qint16 DispLR = 0;
  qint16 Bh = 0;
  qint16 Bw = 0;

  void ReSetAllKbThis();
  void ReWrite();
  // Follows the class or teacher shown to its new place, or shows nothing
  // when it is gone, and redraws.
  void RecordsRenumbered() override;
  void SetHost(PaneHost* host) { host_ = host; }

  // A new pop-up timetable window of the class (Tea negative) or teacher,
  // owned by `owner`. Unset: the title does nothing.
  static inline std::function<void(QWidget* owner, qint16 Ban, qint16 Tea)> OpenPopup;
  // Shows the main window's teacher list view. Unset: the button does nothing.
  static inline std::function<void(PaneHost* host)> ShowTeacherList;
  // How the menu pops up (tests); default at the mouse.
  std::function<void(QMenu*)> PopupMenuHook;

  // --- State the commands and tests read ---------------------------------
  const QList<qint16>& KbThis() const { return state_.KbThis; }
  qint16 SelNjs = 0;
  qint16 DownX = 0, DownY = 0;
  qint16 DownBan = 0;

  // A control's place in twips (as last set through SetTwips).
  static QRect Twips(const QWidget* w);
  static void SetTwips(QWidget* w, const QRect& twips);
  struct Line {
    int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    bool visible = true;
  };
  QList<Line> LineT, LineL;
  Line Line1[2];

  // --- Controls ------------------------------------------------------------
  QWidget* Picture1 = nullptr;  // the canvas
  QWidget* Picture2 = nullptr;  // bottom bar
  QWidget* Picture3 = nullptr;  // top bar
  QWidget* Picture4 = nullptr;  // course list
  QPushButton* Command2[6] = {};
  QPushButton* Command4 = nullptr;
  QLabel* Label1 = nullptr;
  QPushButton* Command1 = nullptr;
  QPushButton* Command3 = nullptr;
  QPushButton* SKcommand = nullptr;
  QList<QPushButton*> ComZou;
  QScrollBar* HScroll1 = nullptr;
  QScrollBar* VScroll1 = nullptr;
  JBLabel* LabMove = nullptr;
  JBLabel* CommandL = nullptr;
  QLabel* Label2[3] = {};
  QLabel* Label3[2] = {};
  QList<QLabel*> LabXQ, LabJS;
  QList<JBLabel*> LabKB;
  QList<JBLabel*> LabKC;
  QList<QLabel*> LabKC2;
  QMenu* Menu_R = nullptr;
  QAction* Menu_R_Select = nullptr;
  QAction* Menu_R_Clear = nullptr;
  QAction* Menu_R_FaceChange = nullptr;
  QAction* Menu_R_IsSet = nullptr;
  QAction* Menu_R_Lock = nullptr;
  QAction* Menu_R_HaveClass = nullptr;
  QAction* Menu_R_Null2 = nullptr;
  QAction* Menu_R_SetJie = nullptr;
  QAction* Menu_R_Addjie = nullptr;
  QAction* Menu_R_Deljie = nullptr;
  QAction* Menu_R_Null3 = nullptr;
  QAction* Menu_R_SetOther = nullptr;
  QAction* Menu_R_SetAll = nullptr;
  QAction* Menu_R_SetMore = nullptr;

  // The back colour a button was given (BGR).
  static quint32 ButtonBack(const QPushButton* b);

  // --- Mouse handlers (button 1 left, 2 right; X, Y twips in the label) ---
  void LabKB_MouseDown(int n, qint16 Button, qint16 Shift, float X, float Y);
  void LabKB_MouseMove(int n, qint16 Button, qint16 Shift, float X, float Y);
  void LabKB_MouseUp(int n, qint16 Button, qint16 Shift, float X, float Y);
  void LabKC_MouseDown(int k, qint16 Button, qint16 Shift, float X, float Y);
  void LabKC_MouseMove(int k, qint16 Button, qint16 Shift, float X, float Y);
  void LabKC_MouseUp(int k, qint16 Button, qint16 Shift, float X, float Y);
  void Picture4_MouseUp(qint16 Button);

  // --- Buttons ---------------------------------------------------------------
  void Command1_Click();
  void Command3_Click();
  void Command4_Click();
  void Label1_Click();
  void Command2_Click(int i);
  void SKcommand_Click();
  void ComZou_Click(int i);
  // The batch command the "调课" button hands on.
  QString BatchCommand() const;

  // --- Menu commands -----------------------------------------------------------
  void Menu_R_Select_Click();
  void Menu_R_Clear_Click();
  void Menu_R_HaveClass_Click();
  void Menu_R_Lock_Click();
  void Menu_R_FaceChange_Click();
  void Menu_R_Addjie_Click();
  void Menu_R_Deljie_Click();
  void Menu_R_SetJie_Click();
  void Menu_R_SetMore_Click();
  void Menu_R_SetOther_Click();
  void Menu_R_SetAll_Click();

 signals:
  void KBClick(qint16 Ban, qint16 njs, bool Isban, qint16 DispZou);
  void KBmove(qint16 Ban, qint16 njs, qint16 Zou);

 protected:
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class Canvas;
  void buildMenu();
  void WriteButtons();
  void WriteCourseCounts();
  void ColorCells();
  void ShowCellTargets(int p);
  void ShowLockMark(int n, bool allWeeks);
  void ShowHint(int n);
  void ShowCourseTargets(int k);
  void layoutBars();
  JBLabel* cellLabel(int n);
  void ensureCells(int count);
  void ensureCourse(int i);
  QLabel* ensureHeader(QList<QLabel*>& list, int i, QLabel* model);
  QPushButton* ensureWeekButton(int i);
  // The cells a menu command acts on.
  QList<int> pressedCells() const;
  // false when a pressed cell is combined (message shown) or, with
  // `anyFree`, when one has no owner class.
  bool combinedTest(bool stopAtFree);
  bool ownPresetsQuestion(qint16 k);
  void applyForEveryWeek(qint16 cls, qint16 km, qint16 lock);
  void redrawVisibleView();
  QWidget* owner() const;
  int weeks() const;

  KBGridState state_;
  // The class or teacher last drawn.
  ShownRecord shown_;
  PaneHost* host_ = nullptr;
  bool haveClassTicked_ = true;  // "有课" as the menu was prepared
};

}  // namespace zu
