#pragma once
// The main window of the timetabling program: menus, toolbar, status bar,
// the object tree on the left and the timetable views on the right. Its
// windows, views and print jobs come from other libraries (Registry.h,
// PrintJob.h); views and dialogs reach it through PaneHost.

#include <QMainWindow>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "mainwindow/FileCommands.h"
#include "mainwindow/PaneHost.h"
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
class TreeModel;
struct Command;

class KbMain : public QMainWindow, public PaneHost {
  Q_OBJECT
 public:
  explicit KbMain(QWidget* parent = nullptr);
  ~KbMain() override;

  // --- The object tree (KbMainTree.cpp) -----------------------------------
  // Rebuilds the tree and the caption, hides every view and shows the start
  // panel. Classes whose grade is missing are deleted first.
  void WriteTreeview1();
  QString Treeview1Add(const QString& InTxt, const QString& Act, const QString& FatherKey,
                       const QString& thisKey = QString());
  qint16 TreeView1Rename(const QString& InTxt, const QString& Act, const QString& NewName);
  qint16 TreeView1Remove(const QString& InTxt, const QString& Act);
  void Treeview1GpChange(qint16 t);
  void TreeView1Select(const QString& InTxt, const QString& Act) override;
  void TreeViewSelectChange(const QString& sKey) override;
  // Direct node access for the operations ("" parent = a root node).
  void TreeAddNode(const QString& parentKey, const QString& key, const QString& text, int image);
  QStringList TreeNodeKeys() const;
  QString TreeNodeText(const QString& key) const;
  void TreeSetNode(const QString& key, const QString& newKey, const QString& newText);
  void RefreshCaption() override;

  // --- Views (KbMain.cpp) --------------------------------------------------
  void Menu_R_KB_Click() override;
  void reWriteKB() override { Menu_R_KB_Click(); }
  void RedrawVisibleViews() override;
  void CleaScr() override;
  void SwitchFace(qint16 mode) override;
  void SetStatusHint(const QString& text) override;
  QString SelectedKey() const override { return selectedKey_; }
  // Installs a view in the right pane (not owned; its widget is reparented).
  void SetPane(PaneSlot slot, TimetablePane* pane);
  TimetablePane* Pane(PaneSlot slot) const;
  // Shows the window, keeping a state the user gave it; the caption follows
  // the school.
  void ShowAndRepaint();

  // --- Parts ---------------------------------------------------------------
  ObjectTree* TreeView1() const { return tree_; }
  TreeModel& Tree() const { return *model_; }
  Resizer* Resizer1() const { return resizer_; }
  QWidget* Picture1() const { return picture_; }
  QWidget* PictLogo() const { return logo_; }
  QLabel* Label1() const { return link_; }
  QToolBar* Toolbar1() const { return toolbar_; }
  QMenu* Menu_Right() const { return menuRight_; }
  QString StatusText() const;
  // Toolbar button by position 1..14 (nullptr otherwise).
  QAction* ToolbarButton(int position) const;
  // A menu, toolbar or context item by its name (nullptr when there is none).
  QAction* MenuAction(const QString& name) const;

  // --- Event handlers (public so that views and tests can drive them) -----
  void ToolbarClick(int position);
  void TreeMouseUp(Qt::MouseButton button, const QPoint& pos);
  void TreeKeyPress(const QString& ch);
  void Timer1_Timer();
  QString TypeAheadBuffer() const { return typeAhead_; }
  bool TypeAheadTimerActive() const;
  void RSK_ValueChange(qint32 Value);

  // The context menu (KbMainContextMenu.cpp): made up for the selected tree
  // key, then popped up.
  void MakeUpContextMenu();
  void Menu_R_Skedo_Click();
  void Menu_R_Add_Click();
  void Menu_R_Del_Click();
  void Menu_R_ClearKb_Click();
  void Menu_R_Set_Click();
  // Replaces the pop-up of the context menu (tests); default QMenu::exec.
  std::function<void(QMenu*, const QPoint&)> PopupMenuHook;

  // --- Commands (KbMainCommands.cpp) --------------------------------------
  FileCommands& Files() { return files_; }
  // Opens the file named at start, else the remembered one; silent.
  void OpenXmlFile(const QString& kbFile = QString());
  // What ends the program once the close prompt lets it (default: quit the
  // application).
  std::function<void()> QuitHook;

  void Menu_F_New_Click();
  void Menu_F_New2_Click();
  void Menu_F_Open_Click();
  void Menu_F_Download_Click() {}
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
  void Menu_L_AllKB_Click();
  void Menu_L_TeaKB_Click();
  void Menu_L_BanKb_Click();
  void Menu_H_HowtoUse_Click();
  void Menu_H_About_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  // Frame and layout (KbMain.cpp).
  void buildStartPanel();
  void placeResizer();
  void layoutPicture();
  void showStartPanel();
  // Fills and shows one view; a view that fails stays hidden and the start
  // panel shows instead.
  void showPane(PaneSlot slot, const QString& key, bool setKey, bool rewrite);
  void takeInstalledPanes();
  // Commands (KbMainCommands.cpp).
  void buildCommands();
  void runCommand(const Command& c, int position);
  void refreshEnabling();
  void open(LinkedWindow w, WindowArgs args = {});
  void message(const QString& text);
  void RefreshMinimalButton();
  bool classGradeTeacherChecks();
  void gradeCheck();
  void redrawAfterUndo();
  // Type-ahead (KbMainHints.cpp).
  void SelectTeacherByPinyin();

  TreeModel* model_ = nullptr;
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
  QMap<QString, QAction*> context_;  // Menu_R_* by name
  QMap<QAction*, const Command*> commands_;
  QTimer* timer1_ = nullptr;

  SkRecClass* RSK = nullptr;
  QString selectedKey_;
  QString typeAhead_;
  bool firstResized_ = false;
  QMap<PaneSlot, TimetablePane*> panes_;
  // Views made from the installed factories.
  std::vector<std::unique_ptr<TimetablePane>> ownPanes_;
  FileCommands files_;
};

// The application title, also the caption of every message box.
QString ApplicationTitle();

// The web address of the start panel's link.
QString StartPanelAddress();

}  // namespace zu
