#pragma once
// The hand-editing timetable of one class or one teacher: a drawn grid of
// days and periods with one cell control per slot, day and period headers,
// subject tiles down the left margin and two rows of buttons. Lessons are
// moved by drag and drop, every change through the lesson operations.
// Positions are kept in twips and become pixels when a control is placed.

#include <QHash>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>

#include "grids/GridLayout.h"
#include "mainwindow/TimetablePane.h"
#include "model/ShownRecord.h"
#include "widgets/DrawKit.h"
#include "widgets/PropertyBag.h"

class QAction;
class QMenu;
class QPushButton;

namespace zu {

class ykKBLable;
class ykLabel;

// One subject tile: the class and the subject's index in it.
struct KmSource {
  qint16 Ban = -1;
  qint16 km = 0;
};

class ykKBGrid : public QWidget, public TimetablePane, public RenumberFollower {
  Q_OBJECT
 public:
  using Bgr = draw::Bgr;
  explicit ykKBGrid(QWidget* parent = nullptr);
  ~ykKBGrid() override;

  // --- TimetablePane -----------------------------------------------------
  QWidget* Widget() override { return this; }
  QString czStr() const override { return czStr_; }
  // Shows the class or teacher the key names and rebuilds.
  void SetczStr(const QString& key) override;
  void ReWrite() override { PrintGrid(true); }
  // Draws frame, headers and buttons; with clearOld reloads the sources and
  // the layout first and rebuilds cells, headers and tiles with their marks.
  void PrintGrid(bool clearOld) override;
  // Follows the class or teacher shown to its new place, or shows nothing
  // when it is gone, and rebuilds.
  void RecordsRenumbered() override;

  qint16 ShowZou() const { return showZou_; }
  void SetShowZou(qint16 v) { showZou_ = v; }
  qint16 Ban() const { return ban_; }
  void SetBan(qint16 v);
  qint16 Tea() const { return tea_; }
  qint16 ts() const { return ts_; }
  void Setts(qint16 v);
  qint16 js() const { return js_; }
  void Setjs(qint16 v);

  // Design persistence: "js" (default 6) and "ts" (default the school's days).
  void WriteProperties(PropertyBag& bag) const;
  void ReadProperties(const PropertyBag& bag);

  // Pops up a menu at a global position; tests replace it.
  std::function<void(QMenu*, const QPoint&)> PopupHook;
  // Opens a pop-up timetable (teacher, class, week); none while unset.
  static inline std::function<void(QWidget* owner, qint16 Tea, qint16 Ban, qint16 DispZou)>
      OpenShowKB;

  // --- State (read by the menus and tests) --------------------------------
  qint16 DispMode = 0;
  QList<qint16> JsBan;
  QList<KmSource> KmList;
  qint16 SelJs = -1;
  QString SelCaption;
  qint16 SelBan = -1;
  qint16 kmID = -1;
  qint16 LockKm = -1;
  qint32 DownX = 0, DownY = 0;
  qint16 MenuJs = -1, MenuTs = -1, MenuCell = -1;
  qint16 Busy = 0;
  QString LastInfo;
  GridLayout L;

  // --- Child controls ------------------------------------------------------
  QPushButton *ComSet, *ComAll, *ComKC, *ComTea, *ComRoom, *ComFirstSet, *ComSelKS;
  QPushButton *ComPrint, *ComLock, *ComSkedo, *ComChanKe, *ComAllZou;
  QList<QPushButton*> ComZou;
  QList<ykKBLable*> KBLabel;
  QList<ykKBLable*> KmLabel;
  QList<ykLabel*> TSLabel;
  QList<ykLabel*> JSLabel;
  ykKBLable* KBLabMov;

  // The cell and header menu and the subject-tile menu.
  QMenu* Menu_R;
  QMenu* Menu_Km;
  QAction* Menu_R_Lock;
  QMenu* Menu_R_CanSKnot;
  QList<QAction*> Menu_R_BZSK;
  QMenu* Menu_R_CanSK;
  QList<QAction*> Menu_R_SKone;
  QMenu* Menu_R_HeBanKe;
  QAction *Menu_R_HB_Ban, *Menu_R_HB_Set;
  QMenu* Menu_R_Ke_Xz;
  QList<QAction*> Menu_R_S_KeType;
  QMenu* Menu_R_Day;
  QAction *Menu_R_S_AddDay, *Menu_R_S_DelDay, *Menu_R_S_EditDay;
  QMenu* Menu_R_Jie;
  QAction *Menu_R_S_AddJie, *Menu_R_S_DelJie, *Menu_R_S_N3;
  QAction* Menu_R_S_SXW[2];
  QAction *Menu_R_S_EditJie, *Menu_R_Copy, *Menu_R_Pase, *Menu_R_N2, *Menu_R_Clear,
      *Menu_R_ClearAll;
  QMenu* Menu_R_CopySet;
  QAction *Menu_R_Copy_KmKS, *Menu_R_Copy_KmSet, *Menu_R_N30, *Menu_R_Copy_AllKMKS,
      *Menu_R_Copy_AllKMSet, *Menu_R_S_kbSetTo;
  QMenu* Menu_R_Super;
  QAction *Menu_R_FaceChange, *Menu_R_S_KeKsReset;
  QAction *Menu_K_Add, *Menu_K_Del, *Menu_R_KmInfo, *Menu_K_Lock, *Menu_K_KB, *Menu_K_KsToOther,
      *Menu_K_TsToOther, *Menu_K_AllToOther, *Menu_R_Km_Ks, *Menu_R_Tea;

  // A child's place in twips.
  QRect TwipsRect(const QWidget* w) const { return twips_.value(w); }
  // The back colour a button shows.
  static Bgr BackColor(const QPushButton* b);

  // --- Operations the menus and handlers share ----------------------------
  void RefreshCell(int i);
  void RefreshAllCells();
  void MarkPlaces();
  qint16 GetJinZhi(int slot) const;
  void ShowSlotInfo(int index, int kind);
  void PrepareCellMenu(qint16 day, qint16 period, qint16 cell);
  void SetButtonColors();
  void CheckLockMenu();

  // Mouse handlers of cells and tiles (index, button mask, shift, twips).
  void KBLabel_MouseDown(int i, qint16 Button, qint16 Shift, float X, float Y);
  void KBLabel_MouseMove(int i, qint16 Button, qint16 Shift, float X, float Y);
  void KBLabel_MouseUp(int i, qint16 Button, qint16 Shift, float X, float Y);
  void KBLabel_DblClick(int i);
  void KmLabel_MouseDown(int k, qint16 Button, qint16 Shift, float X, float Y);
  void KmLabel_MouseMove(int k, qint16 Button, qint16 Shift, float X, float Y);
  void KmLabel_MouseUp(int k, qint16 Button, qint16 Shift, float X, float Y);
  void KmLabel_DblClick(int k);
  void HeaderMouseUp(bool day, int index, qint16 Button);

  // Buttons.
  void DisplayButton_Click(qint16 mode);
  void ComZou_Click(int i);
  void ComAllZou_Click();
  void ComSet_Click();
  void ComSelKS_Click();
  void ComLock_Click();
  void ComSkedo_Click();
  void ComChanKe_Click();
  void ComPrint_Click();
  // The batch command "调课" hands on.
  QString BatchCommand() const;

  // Menu commands.
  void Menu_R_Lock_Click();
  void Menu_R_BZSK_Click(int i);
  void Menu_R_SKone_Click(int i);
  void Menu_R_HB_Ban_Click();
  void Menu_R_HB_Set_Click();
  void Menu_R_S_KeType_Click(int i);
  void Menu_R_Copy_Click();
  QString ClipboardText() const;
  void Menu_R_Clear_Click();
  void Menu_R_ClearAll_Click();
  void Menu_R_FaceChange_Click();
  void Menu_R_S_KeKsReset_Click();
  void Menu_R_S_AddDay_Click();
  void Menu_R_S_DelDay_Click();
  void Menu_R_S_EditDay_Click();
  void Menu_R_S_AddJie_Click();
  void Menu_R_S_DelJie_Click();
  void Menu_R_S_SXW_Click(int i);
  void Menu_R_S_EditJie_Click();
  void Menu_R_Copy_KmKS_Click();
  void Menu_R_Copy_KmSet_Click();
  void Menu_R_Copy_AllKMKS_Click();
  void Menu_R_Copy_AllKMSet_Click();
  void Menu_R_S_kbSetTo_Click();
  void Menu_K_Add_Click();
  void Menu_K_Del_Click();
  void Menu_R_KmInfo_Click();
  void Menu_K_Lock_Click();
  void Menu_K_KB_Click();
  void Menu_K_KsToOther_Click();
  void Menu_K_TsToOther_Click();
  void Menu_K_AllToOther_Click();
  void Menu_R_Km_Ks_Click();
  void Menu_R_Tea_Click();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void LoadGridSource();
  void SetGridSize();
  void BuildCells();
  void BuildKmTiles();
  void buildButtons();
  void buildMenus();
  void popup(QMenu* menu);
  // Places a child at a twips rectangle.
  void place(QWidget* w, qint32 left, qint32 top, qint32 width, qint32 height);
  void moveTo(QWidget* w, qint32 left, qint32 top);
  ykKBLable* newCell(int i);
  ykKBLable* newTile(int k);
  ykLabel* newHeader(bool day, int i);
  // Hides a surplus control and deletes it once its handlers are done.
  void retire(QWidget* w);
  int dropTarget() const;
  // The class whose lesson week `week` of `slot` shows: the class shown, or
  // in a teacher view the class the teacher teaches there (-1 when free).
  qint16 weekClass(int slot, int week) const;
  // Exchanges the teacher's own lessons of two slots week by week, each in
  // the class of that week; all weeks or none. True when exchanged.
  bool swapTeacherWeeks(int from, int to);
  // The tile's colour for its lessons still to place.
  void markRemaining(ykKBLable* tile);
  bool slotFree(int slot) const;
  void setBack(QPushButton* b, Bgr colour);
  QWidget* owner();
  // Target slots of the last right-click (a cell, a column or a row).
  QList<int> targetSlots() const;
  QList<int> weeksConsidered() const;
  // The class picker; "" when nothing was chosen.
  QString pickClasses(const QString& NoSelectBans);
  void copySubjectTo(qint16 ban, qint16 km, qint16 mode, bool syncCodes);
  void copyAllSubjectsTo(qint16 ban, qint16 mode);
  void ChooseTeacherCourses();
  void addSubjectByName(const QString& name);

  QString czStr_;
  qint16 ban_ = 0, tea_ = 0;
  // The class or teacher the sources were last loaded for.
  ShownRecord shown_;
  qint16 ts_ = 0, js_ = 0;
  qint16 showZou_ = -1;
  bool dragReady_ = false;
  bool infoDrawn_ = false;
  QHash<const QWidget*, QRect> twips_;
};

// "&" shown as itself in a menu caption.
QString MenuText(const QString& caption);

}  // namespace zu
