#pragma once
// The main window of the timetabling program: menus, toolbar, status bar,
// the object tree on the left and the timetable views on the right.

#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "mainwindow/FileCommands.h"
#include "mainwindow/TimetablePane.h"

class QAction;
class QLabel;
class QMenu;
class QTimer;
class QToolBar;

namespace zu {

class ObjectTree;
class Resizer;
class SkRecClass;

class KbMain : public QMainWindow {
  Q_OBJECT
 public:
  explicit KbMain(QWidget* parent = nullptr);
  ~KbMain() override;

  // The main window of the process (the first one made), or nullptr.
  static KbMain* Instance();

  // --- The object tree -----------------------------------------------
  // Rebuilds the tree and the caption, hides every view and shows the start
  // panel. Classes whose grade is missing are deleted first.
  void WriteTreeview1();
  QString Treeview1Add(const QString& InTxt, const QString& Act, const QString& FatherKey,
                       const QString& thisKey = QString());
  qint16 TreeView1Rename(const QString& InTxt, const QString& Act, const QString& NewName);
  qint16 TreeView1Remove(const QString& InTxt, const QString& Act);
  // Brings the link nodes of teacher `t` in step with the model.
  void Treeview1GpChange(qint16 t);
  // Highlight only; no view changes.
  void TreeView1Select(const QString& InTxt, const QString& Act);
  void TreeViewSelectChange(const QString& sKey);
  // Direct node access for the operations ("" parent = a root node).
  void TreeAddNode(const QString& parentKey, const QString& key, const QString& text, int image);
  QStringList TreeNodeKeys() const;
  QString TreeNodeText(const QString& key) const;
  void TreeSetNode(const QString& key, const QString& newKey, const QString& newText);

  // --- Views -----------------------------------------------------------
  // Shows the view of the selected tree key (empties the change record).
  void Menu_R_KB_Click();
  void reWriteKB() { Menu_R_KB_Click(); }
  // Hides every view and the start panel.
  void CleaScr();
  // Installs a view in the right pane (not owned; its widget is reparented).
  void SetPane(PaneSlot slot, TimetablePane* pane);
  TimetablePane* Pane(PaneSlot slot) const;
  // Installs the opener of a window that a command or button shows.
  void SetWindow(LinkedWindow w, WindowOpener open);
  bool HasWindow(LinkedWindow w) const { return windows_.contains(w); }

  // --- State -----------------------------------------------------------
  QString SelectedKey() const { return selectedKey_; }
  ObjectTree* TreeView1() const { return tree_; }
  Resizer* Resizer1() const { return resizer_; }
  QWidget* Picture1() const { return picture_; }
  QWidget* PictLogo() const { return logo_; }
  QLabel* Label1() const { return link_; }
  QToolBar* Toolbar1() const { return toolbar_; }
  QMenu* Menu_Right() const { return menuRight_; }
  QString StatusText() const;
  // Toolbar button by position 1..14 (nullptr otherwise).
  QAction* ToolbarButton(int position) const;

  // --- Event handlers (public so that views and tests can drive them) -----
  void ToolbarClick(int position);
  void TreeMouseUp(Qt::MouseButton button, const QPoint& pos);
  void TreeKeyPress(const QString& ch);
  void Timer1_Timer();
  QString TypeAheadBuffer() const { return typeAhead_; }
  bool TypeAheadTimerActive() const;
  QString CellHintText(qint16 ban, qint16 slot, qint16 week, qint16 km);
  void RSK_ValueChange(qint32 Value);

  // The context menu: made up for the selected tree key, then popped up.
  void MakeUpContextMenu();
  void Menu_R_Skedo_Click();
  void Menu_R_Add_Click();
  void Menu_R_Del_Click();
  void Menu_R_ClearKb_Click();
  void Menu_R_Set_Click();
  // Replaces the pop-up of the context menu (tests); default QMenu::exec.
  std::function<void(QMenu*, const QPoint&)> PopupMenuHook;

  // --- File, print, edit, data, view and help commands -----------------
  // The file commands over the model, with the file window's hooks.
  FileCommands& Files() { return files_; }
  // Opens the file named at start, else the remembered one; silent.
  void OpenXmlFile(const QString& kbFile = QString());
  // The print jobs of the printing subsystem; none leaves its commands
  // disabled.
  void SetPrintJobFactory(PrintJobFactory factory);
  // The slot dialog for the hours report: caption and starting text in, the
  // crossed slots out ("|"-joined, "1" = crossed).
  using SlotMaskDialog = std::function<QString(const QString& caption, const QString& TsString)>;
  void SetSlotMaskDialog(SlotMaskDialog dialog);
  // What ends the program once the close prompt lets it (default: quit the
  // application).
  std::function<void()> QuitHook;

  void Menu_F_New_Click();
  void Menu_F_New2_Click();
  void Menu_F_Open_Click();
  void Menu_F_Save_Click();
  void Menu_F_SaveAs_Click();
  void Menu_F_InDat_Click();
  void Menu_F_OutData_S1_Click();
  void Menu_F_OutData_S2_Click();
  void Menu_F_OutData_S3_Click();
  void Menu_F_OutHtm_Click();
  void Menu_F_Exit_Click();
  void Menu_F_P_Ban_Click();
  void Menu_F_P_Teacher_Click();
  void Menu_F_P_Ljs_Click();
  void Menu_F_P_Same_Click();
  void Menu_F_P_All_Click();
  void Menu_F_PrintAllTea_Click();
  void Menu_F_PrintAllGJ_Click();
  void Menu_F_KsReport_Click();
  void Menu_F_ChangTZ_Click();
  void Menu_E_ClearaAuto_Click();
  void Menu_E_ClearAll_Click();
  void Menu_E_ClearLock_Click();
  void Menu_E_ClearTS_Click();
  void Menu_E_RestTgp_Click();
  void Menu_E_RstAllKS_Click();
  void Menu_E_LockAllBans_Click();
  void Menu_E_UnLockAllBans_Click();
  void Menu_E_FindErr_Click();
  void Menu_D_Click(LinkedWindow w);
  void Menu_L_AllKB_Click();
  void Menu_L_TeaKB_Click();
  void Menu_L_BanKb_Click();
  void Menu_H_HowtoUse_Click();
  void Menu_H_About_Click();
  // A menu item by its name (nullptr when there is none).
  QAction* MenuAction(const QString& name) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void buildMenus();
  void buildToolbar();
  void buildStartPanel();
  void refreshToolbarEnabling();
  void connectMenus();
  std::unique_ptr<PrintJob> newPrintJob() const;
  void RefreshMinimalButton();
  void placeResizer();
  void layoutPicture();
  void addLinks();
  void addLink(const QString& parentKey, const QString& key, const QString& name);
  void SelectTeacherByPinyin();
  void open(LinkedWindow w, const WindowArgs& args = {});
  void message(const QString& text);
  // The checks before scheduling; true when everything needed exists.
  bool classGradeTeacherChecks();
  void gradeCheck();
  void showPane(PaneSlot slot, const QString& key, bool setKey, bool rewrite);
  void showStartPanel();
  void redrawAfterUndo();

  ObjectTree* tree_ = nullptr;
  Resizer* resizer_ = nullptr;
  QWidget* central_ = nullptr;
  QWidget* picture_ = nullptr;
  QWidget* logo_ = nullptr;
  QLabel* link_ = nullptr;
  QLabel* panel1_ = nullptr;
  QToolBar* toolbar_ = nullptr;
  QList<QAction*> buttons_;  // positions 1..14 at 0..13
  QMenu* menuRight_ = nullptr;
  QAction* menuRKB_ = nullptr;
  QAction* menuRSkedo_ = nullptr;
  QAction* menuRAdd_ = nullptr;
  QAction* menuRDel_ = nullptr;
  QAction* menuRClearKb_ = nullptr;
  QAction* menuRSet_ = nullptr;
  QTimer* timer1_ = nullptr;

  SkRecClass* RSK = nullptr;
  QString selectedKey_;
  QString typeAhead_;
  bool firstResized_ = false;
  QMap<PaneSlot, TimetablePane*> panes_;
  QMap<LinkedWindow, WindowOpener> windows_;
  FileCommands files_;
  PrintJobFactory printJobs_;
  SlotMaskDialog slotMask_;
};

// The application title, also the caption of every message box.
QString ApplicationTitle();

// The web address of the start panel's link.
QString StartPanelAddress();

// The teacher named by a tree key: everything after the third character, and
// for a link key ("BTE_b3_张三") everything after its second "_".
QString TeacherOfKey(const QString& key);

}  // namespace zu
